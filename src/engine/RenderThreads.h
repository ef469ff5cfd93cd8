#pragma once
// How many threads a render uses when its caller does not say.

namespace kelvaro {

// OMP_NUM_THREADS when it holds a positive number (the convention batch
// schedulers and containers set), else the cores this process may run on.
int DefaultRenderThreads();

}  // namespace kelvaro
