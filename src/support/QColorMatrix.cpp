/*
 * Builds 5×5 colour matrices for row vectors (R, G, B, A, 1), with row 4 as the translation. Each
 * operation makes an elementary matrix t and combines it with m through Multiply. Append applies t
 * after what m already does, and Prepend applies it before. Hue rotation turns colours about the
 * grey axis while keeping luminance: HueMatrices prepares an entry and an exit matrix once, and
 * RotateHue puts a rotation about blue between them.
 */
#include "QColorMatrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quintar {
namespace {

// The rotations about red and green that bring the grey axis near blue. 35 rather than the
// exact 35.26 degrees; Exit undoes the same angles, so a hue rotation by 0 stays the identity.
constexpr double kGreyAxisAboutRed = 45.0;
constexpr double kGreyAxisAboutGreen = 35.0;

THueMatrices PrepareHueMatrices() {
    THueMatrices hue;
    hue.Luminance = {LuminanceRed, LuminanceGreen, LuminanceBlue, 1.0, 0.0};

    hue.Entry.RotateAboutRed(kGreyAxisAboutRed, MatrixOrderPrepend);
    hue.Entry.RotateAboutGreen(-kGreyAxisAboutGreen, MatrixOrderAppend);

    // Luminance in the rotated space; shearing by it makes blue proportional to luminance,
    // so a rotation about blue keeps luminance.
    hue.Entry.TransformVector(hue.Luminance, false);
    // The shear adds a·R + b·G to blue. With rotated luminance weights (Lr, Lg, Lb), luminance
    // equals Lb × (B + aR + bG), so the new blue is proportional to it.
    const double a = hue.Luminance[0] / hue.Luminance[2];
    const double b = hue.Luminance[1] / hue.Luminance[2];
    hue.Entry.ShearIntoBlue(a, b, MatrixOrderAppend);

    // Exit applies the inverse steps in reverse order, so Entry followed by Exit is the identity
    // up to float rounding.
    hue.Exit.ShearIntoBlue(-a, -b, MatrixOrderPrepend);
    hue.Exit.RotateAboutGreen(kGreyAxisAboutGreen, MatrixOrderAppend);
    hue.Exit.RotateAboutRed(-kGreyAxisAboutRed, MatrixOrderAppend);
    return hue;
}

} // namespace

const THueMatrices& HueMatrices() {
    // Initialised once; a thread arriving meanwhile waits for it.
    static const THueMatrices hue = PrepareHueMatrices();
    return hue;
}

void TQColorMatrix::RotateHue(double phi) {
    const THueMatrices& hue = HueMatrices();
    Multiply(&hue.Entry, MatrixOrderAppend);
    // After Entry the grey axis lies along blue, so turning about blue rotates hue.
    RotateAboutBlue(phi, MatrixOrderAppend);
    Multiply(&hue.Exit, MatrixOrderAppend);
}

void TQColorMatrix::SetSaturation(double saturation) {
    // Prepended, so saturation acts on colours before any hue rotation already in m.
    Saturate(saturation, MatrixOrderPrepend);
}

void TQColorMatrix::SetBrightness(double offset) {
    TranslateChannels(offset, offset, offset, 0.0, MatrixOrderAppend);
}

void TQColorMatrix::SetContrast(double scale) {
    // Prepended, so contrast scales colours before the other steps; alpha's factor is 1.
    ScaleChannels(scale, scale, scale, 1.0, MatrixOrderPrepend);
}

void TQColorMatrix::Reset() {
    m = IdentityColorMatrix();
}

void TQColorMatrix::Multiply(const TQColorMatrix* matrix, TMatrixOrder order) {
    if (matrix == nullptr)
        return;
    // Append forms m × matrix, so a row vector meets m first. Prepend forms matrix × m.
    const paColorMatrix& b = order == MatrixOrderAppend ? m : matrix->m;
    const paColorMatrix& a = order == MatrixOrderAppend ? matrix->m : m;
    paColorMatrix product;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            // fma: the product exact, the running sum rounded to 32 bits at each addition.
            float sum = 0.0f;
            for (int k = 0; k < 5; ++k)
                sum = std::fma(b[i][k], a[k][j], sum);
            product[i][j] = sum;
        }
    m = product;
}

void TQColorMatrix::RotatePlane(int x, int y, double angle, TMatrixOrder order) {
    // Degrees are converted to radians in long double, then cos and sin are rounded to float; 90
    // gives c near 0 and s = 1.
    const long double phi = angle * std::numbers::pi_v<long double> / 180.0L;
    const auto c = static_cast<float>(std::cos(phi));
    const auto s = static_cast<float>(std::sin(phi));
    TQColorMatrix t;
    // This gives x' = c·x + s·y and y' = −s·x + c·y. About red, that means blue' = c·B + s·G.
    t.m[x][x] = c;
    t.m[y][y] = c;
    t.m[y][x] = s;
    t.m[x][y] = -s;
    Multiply(&t, order);
}

void TQColorMatrix::RotateAboutRed(double angle, TMatrixOrder order) {
    RotatePlane(2, 1, angle, order);
}

void TQColorMatrix::RotateAboutGreen(double angle, TMatrixOrder order) {
    RotatePlane(0, 2, angle, order);
}

void TQColorMatrix::RotateAboutBlue(double angle, TMatrixOrder order) {
    RotatePlane(1, 0, angle, order);
}

void TQColorMatrix::ShearIntoBlue(double a, double b, TMatrixOrder order) {
    TQColorMatrix t;
    t.m[0][2] = static_cast<float>(a);
    t.m[1][2] = static_cast<float>(b);
    Multiply(&t, order);
}

void TQColorMatrix::ScaleChannels(double red, double green, double blue, double alpha,
                                  TMatrixOrder order) {
    TQColorMatrix t;
    t.m[0][0] = static_cast<float>(red);
    t.m[1][1] = static_cast<float>(green);
    t.m[2][2] = static_cast<float>(blue);
    t.m[3][3] = static_cast<float>(alpha);
    Multiply(&t, order);
}

void TQColorMatrix::TranslateChannels(double red, double green, double blue, double alpha,
                                      TMatrixOrder order) {
    TQColorMatrix t;
    t.m[4][0] = static_cast<float>(red);
    t.m[4][1] = static_cast<float>(green);
    t.m[4][2] = static_cast<float>(blue);
    t.m[4][3] = static_cast<float>(alpha);
    Multiply(&t, order);
}

void TQColorMatrix::Saturate(double s, TMatrixOrder order) {
    // With s = 1 the matrix is the identity. With s = 0 every channel becomes the
    // luminance-weighted sum, which is grey.
    const double r = LuminanceRed * (1.0 - s);
    const double g = LuminanceGreen * (1.0 - s);
    const double b = LuminanceBlue * (1.0 - s);
    TQColorMatrix t;
    t.m[0] = {static_cast<float>(r + s), static_cast<float>(r), static_cast<float>(r), 0, 0};
    t.m[1] = {static_cast<float>(g), static_cast<float>(g + s), static_cast<float>(g), 0, 0};
    t.m[2] = {static_cast<float>(b), static_cast<float>(b), static_cast<float>(b + s), 0, 0};
    Multiply(&t, order);
}

void TQColorMatrix::TransformVector(std::span<double> v, bool clamp) const {
    // A vector shorter than five is left unchanged.
    if (v.size() < 5)
        return;
    std::array<double, 5> t;
    for (int i = 0; i < 5; ++i) {
        // Translation counts 255 times, for the 0–255 scale, plus v[4] times. With v[4] = 0 only
        // the 255 part applies.
        double sum = 255.0 * m[4][i];
        for (int j = 0; j < 5; ++j)
            sum += v[j] * m[j][i];
        t[i] = sum;
    }
    for (int i = 0; i < 5; ++i)
        v[i] = clamp ? std::clamp(t[i], 0.0, 255.0) : t[i];
}

paColorMatrix HueSaturationBrightnessMatrix(double hue, double saturation, double brightness) {
    // Hue is appended and saturation prepended, so saturation acts first, then hue; the appended
    // brightness offset acts last.
    TQColorMatrix matrix;
    matrix.RotateHue(hue);
    matrix.SetSaturation(saturation);
    matrix.SetBrightness(brightness);
    return matrix.m;
}

} // namespace quintar
