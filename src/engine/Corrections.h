#pragma once
// A snapshot of every value a render reads. The main window fills it from its
// controls, kelvaro-cli from its options and the tests directly, so the engine
// never needs to know where a value came from. Each field's key, range and
// decimals are in the table of CorrectionFields.h.

namespace kelvaro {

enum class ProjectionKind { NoChange, Rectilinear, CylindricalV, CylindricalH };

inline bool IsCylindrical(ProjectionKind p) {
    return p == ProjectionKind::CylindricalV || p == ProjectionKind::CylindricalH;
}

struct Corrections {
    // Initial corrections.
    double Rotation = 0.0;  // degrees, as the box shows it
    double PerspectiveV = 0.0;
    double PerspectiveH = 0.0;

    // Projection and its shaping.
    ProjectionKind Projection = ProjectionKind::CylindricalV;
    bool Linear = true;
    bool FitCorners = true;
    int CenterEdgesH = 0;
    int CenterEdgesV = 0;
    int SlimFat = 0;

    // Final corrections.
    double RotationFinal = 0.0;  // degrees
    double Distortion = 0.0;
    int HV = 0;     // percent
    int Scale = 0;  // percent

    // Crop frame behaviour.
    bool AutoCrop = true;
    bool KeepProportions = false;
    // The automatic frame's rule: the largest rectangle the photo covers wholly; off, the
    // older covered-area walk, which may keep empty corners (AutomaticCropArea.h).
    bool CropInside = true;

    // Lens and camera.
    int LensPosition = 0;    // lens list position; lens number - 1
    int CameraPosition = 0;  // camera list position; 0 = no camera entry
    int FocalLength = 18;    // millimetres, read also while the box is hidden
    int Warp = 0;

    // Moves of the picture inside the output, in steps of an 80th of its size.
    int ShiftX = 0;
    int ShiftY = 0;

    // Preview sampling: nearest neighbour when true, bicubic otherwise.
    bool NearestPreview = true;

    bool operator==(const Corrections&) const = default;
};

}  // namespace kelvaro
