#pragma once
// What a render asks of its surroundings. The main window answers with its
// controls and event loop; kelvaro-cli and the tests answer headless.

#include "engine/Corrections.h"

namespace kelvaro {

class RenderHost {
public:
    virtual ~RenderHost() = default;

    // Lets input through; handlers may change any value meanwhile.
    virtual void ProcessPendingMessages() = 0;
    // A fresh snapshot of every value, as it stands now.
    virtual Corrections CurrentCorrections() = 0;
    // Full-size work only: how far the render has come, 0..100.
    virtual void SetProgress(int /*percent*/) {}
    // Full-size work only: true ends the render early, its result incomplete.
    virtual bool StopRequested() { return false; }
};

}  // namespace kelvaro
