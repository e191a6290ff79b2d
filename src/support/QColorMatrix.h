#pragma once

#include <array>
#include <span>

namespace quintar {

// A 5 × 5 colour matrix, row by row, in the layout imaging libraries take unchanged. A colour
// is the row vector (R, G, B, A, 1) in the 0–1 scale and is transformed as vector × matrix:
// row i is the input channel (red, green, blue, alpha, then the constant 1 of the translation
// row), column j the output channel.
using paColorMatrix = std::array<std::array<float, 5>, 5>;
static_assert(sizeof(paColorMatrix) == 100, "25 packed 32-bit floats");

enum TMatrixOrder {
    MatrixOrderPrepend = 0, // the new transformation acts before the present one
    MatrixOrderAppend = 1,  // the new transformation acts after the present one
};

// Luminance weights of red, green and blue.
inline constexpr double LuminanceRed = 0.3086;
inline constexpr double LuminanceGreen = 0.6094;
inline constexpr double LuminanceBlue = 0.082;

constexpr paColorMatrix IdentityColorMatrix() {
    paColorMatrix m{};
    for (int i = 0; i < 5; ++i)
        m[i][i] = 1.0f;
    return m;
}

// Composes hue rotation, saturation, brightness and contrast changes into one colour matrix.
class TQColorMatrix {
public:
    TQColorMatrix() = default;
    explicit TQColorMatrix(const paColorMatrix& cm) : m(cm) {}

    // Rotates hues by phi degrees and keeps each colour's luminance (appended).
    void RotateHue(double phi);
    // Multiplies saturation: 1 keeps, 0 gives grey (prepended).
    void SetSaturation(double saturation);
    // Adds offset (0–1 scale) to red, green and blue (appended).
    void SetBrightness(double offset);
    // Multiplies red, green and blue by scale, around 0 (prepended).
    void SetContrast(double scale);

    // The building blocks of the operations above.
    void Reset();
    // m := m × matrix (append) or matrix × m (prepend), each element summed k = 0..4 in
    // 32-bit floats. matrix may be m's own object; nullptr leaves m unchanged.
    void Multiply(const TQColorMatrix* matrix, TMatrixOrder order);
    void RotateAboutRed(double angle, TMatrixOrder order);
    void RotateAboutGreen(double angle, TMatrixOrder order);
    void RotateAboutBlue(double angle, TMatrixOrder order);
    // Blue out gains a · red in + b · green in.
    void ShearIntoBlue(double a, double b, TMatrixOrder order);
    void ScaleChannels(double red, double green, double blue, double alpha, TMatrixOrder order);
    void TranslateChannels(double red, double green, double blue, double alpha, TMatrixOrder order);
    void Saturate(double s, TMatrixOrder order);
    // v[i] := 255 · m[4][i] + Σ v[j] · m[j][i] for the first five numbers, optionally
    // clamped to 0–255. Fewer than five numbers are left unchanged.
    void TransformVector(std::span<double> v, bool clamp) const;

    paColorMatrix m = IdentityColorMatrix();

private:
    // Rotation in the plane of channels x and y by angle degrees.
    void RotatePlane(int x, int y, double angle, TMatrixOrder order);
};

// The matrices that bring the grey axis near the blue axis with luminance along blue
// (Entry) and back (Exit), and the luminance weights as Entry transformed them. Built on the
// first call in the process, safely when threads make it together; never changed after.
struct THueMatrices {
    TQColorMatrix Entry;
    TQColorMatrix Exit;
    std::array<double, 5> Luminance{};
};
const THueMatrices& HueMatrices();

// The meter images' colour adjustment: hue rotation, then saturation, then brightness, on a
// new matrix. Hue 0, saturation 1 and brightness 0 give the identity within 32-bit rounding.
paColorMatrix HueSaturationBrightnessMatrix(double hue, double saturation, double brightness);

} // namespace quintar
