/*
 * Tests TQColorMatrix, a 5×5 float colour matrix in which rows 0–3 weight red, green, blue and
 * alpha and row 4 holds the translation, as the expected matrices show. Expected values are built
 * by editing the identity with With. They are compared entry by entry within a tolerance, or
 * exactly where the bits matter. The tests cover single operations, neutral arguments, append and
 * prepend order, the float summation of Multiply, and TransformVector on vectors in a 0–255 scale.
 * They also cover the hue matrices that HueMatrices prepares once per process, ending with two
 * threads racing through that first preparation in forked children of a fresh process.
 */
#include "QColorMatrix.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quintar {
namespace {

using Op = std::function<void(TQColorMatrix&)>;

// The identity with the given entries ([row, column], value) changed.
paColorMatrix With(std::initializer_list<std::pair<std::pair<int, int>, float>> entries) {
    paColorMatrix m = IdentityColorMatrix();
    for (const auto& [at, value] : entries)
        m[at.first][at.second] = value;
    return m;
}

// Checks all 25 entries, so one wrong entry is reported with its row and column rather than as a
// whole-matrix mismatch.
void ExpectMatrixNear(const paColorMatrix& actual, const paColorMatrix& expected, float tolerance,
                      const std::string& label) {
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_NEAR(actual[i][j], expected[i][j], tolerance)
                << label << " at [" << i << "][" << j << "]";
}

// Weighted sum of the first three channels only, so alpha and element 4 never affect it; the hue
// tests compare it before and after a transform.
double Luminance(const std::array<double, 5>& v) {
    return LuminanceRed * v[0] + LuminanceGreen * v[1] + LuminanceBlue * v[2];
}

// v is taken by value, so the caller's colour stays as it was and input and output can both be
// compared.
std::array<double, 5> Transformed(const TQColorMatrix& matrix, std::array<double, 5> v,
                                  bool clamp) {
    matrix.TransformVector(v, clamp);
    return v;
}

TEST(QColorMatrixTest, CreatesIdentityOrExactCopy) {
    EXPECT_EQ(TQColorMatrix().m, IdentityColorMatrix());
    paColorMatrix cm;
    // Distinct entries, nonzero even at i = 0, so a transposed or dropped entry in the copy shows
    // up under exact comparison.
    for (int i = 0; i < 25; ++i)
        cm[i / 5][i % 5] = static_cast<float>(i) * -0.37f + 1e-9f;
    EXPECT_EQ(TQColorMatrix(cm).m, cm);
}

// Each operation on the identity, against the matrix worked out by hand.
TEST(QColorMatrixTest, OperationsOnTheIdentity) {
    const float c30 = 0.8660254f; // cos 30°
    const float s30 = 0.5f;
    // The luminance weights each times 1 − 0.25. Saturate(0.25) gives 0.75 of every row to grey
    // and adds 0.25 back on the diagonal, so [0][0] is 0.3086·0.75 + 0.25.
    const float r = 0.3086f * 0.75f, g = 0.6094f * 0.75f, b = 0.082f * 0.75f;
    struct Case {
        const char* name;
        Op op;
        paColorMatrix expected;
    };
    // Starting from the identity, append and prepend give the same matrix, so each case picks one
    // order. Reset is called after other changes to show it restores the identity rather than
    // keeping the last state.
    const std::vector<Case> cases = {
        {"RotateAboutRed 30", [](auto& m) { m.RotateAboutRed(30, MatrixOrderAppend); },
         With({{{1, 1}, c30}, {{2, 2}, c30}, {{1, 2}, s30}, {{2, 1}, -s30}})},
        {"RotateAboutGreen 30", [](auto& m) { m.RotateAboutGreen(30, MatrixOrderPrepend); },
         With({{{0, 0}, c30}, {{2, 2}, c30}, {{2, 0}, s30}, {{0, 2}, -s30}})},
        {"RotateAboutBlue 30", [](auto& m) { m.RotateAboutBlue(30, MatrixOrderAppend); },
         With({{{0, 0}, c30}, {{1, 1}, c30}, {{0, 1}, s30}, {{1, 0}, -s30}})},
        {"ShearIntoBlue", [](auto& m) { m.ShearIntoBlue(0.25, -0.5, MatrixOrderAppend); },
         With({{{0, 2}, 0.25f}, {{1, 2}, -0.5f}})},
        {"ScaleChannels", [](auto& m) { m.ScaleChannels(2, 3, 4, 0.5, MatrixOrderPrepend); },
         With({{{0, 0}, 2}, {{1, 1}, 3}, {{2, 2}, 4}, {{3, 3}, 0.5f}})},
        {"TranslateChannels",
         [](auto& m) { m.TranslateChannels(0.1, 0.2, 0.3, 0.4, MatrixOrderAppend); },
         With({{{4, 0}, 0.1f}, {{4, 1}, 0.2f}, {{4, 2}, 0.3f}, {{4, 3}, 0.4f}})},
        {"Saturate 0.25", [](auto& m) { m.Saturate(0.25, MatrixOrderAppend); },
         With({{{0, 0}, r + 0.25f},
               {{0, 1}, r},
               {{0, 2}, r},
               {{1, 0}, g},
               {{1, 1}, g + 0.25f},
               {{1, 2}, g},
               {{2, 0}, b},
               {{2, 1}, b},
               {{2, 2}, b + 0.25f}})},
        {"SetSaturation 0", [](auto& m) { m.SetSaturation(0); },
         With({{{0, 0}, 0.3086f},
               {{0, 1}, 0.3086f},
               {{0, 2}, 0.3086f},
               {{1, 0}, 0.6094f},
               {{1, 1}, 0.6094f},
               {{1, 2}, 0.6094f},
               {{2, 0}, 0.082f},
               {{2, 1}, 0.082f},
               {{2, 2}, 0.082f}})},
        {"SetBrightness 0.5", [](auto& m) { m.SetBrightness(0.5); },
         With({{{4, 0}, 0.5f}, {{4, 1}, 0.5f}, {{4, 2}, 0.5f}})},
        {"SetContrast 2", [](auto& m) { m.SetContrast(2); },
         With({{{0, 0}, 2}, {{1, 1}, 2}, {{2, 2}, 2}})},
        {"Reset", [](auto& m) { m.SetContrast(2), m.SetBrightness(0.3), m.Reset(); },
         IdentityColorMatrix()},
    };
    // Each case starts from a fresh identity, so no case depends on an earlier one.
    for (const Case& c : cases) {
        TQColorMatrix m;
        c.op(m);
        ExpectMatrixNear(m.m, c.expected, 1e-7f, c.name);
    }
}

// Neutral arguments leave any matrix exactly as it was.
TEST(QColorMatrixTest, NeutralArgumentsChangeNothing) {
    // Rotation, translation and scaling make several blocks of start differ from the identity, so
    // a neutral call that still changed anything would show.
    TQColorMatrix start;
    start.RotateAboutRed(20, MatrixOrderAppend);
    start.SetBrightness(0.25);
    start.ScaleChannels(1.5, 0.5, 2, 0.75, MatrixOrderAppend);
    const std::vector<std::pair<const char*, Op>> ops = {
        {"SetSaturation 1", [](auto& m) { m.SetSaturation(1); }},
        {"SetBrightness 0", [](auto& m) { m.SetBrightness(0); }},
        {"SetContrast 1", [](auto& m) { m.SetContrast(1); }},
        {"Multiply nullptr", [](auto& m) { m.Multiply(nullptr, MatrixOrderAppend); }},
    };
    for (const auto& [name, op] : ops) {
        TQColorMatrix m = start;
        op(m);
        // Exact equality: a neutral argument must leave every bit in place, not just come close.
        EXPECT_EQ(m.m, start.m) << name;
    }
}

// Append makes the new transformation act after the present one, prepend before it.
TEST(QColorMatrixTest, AppendAndPrependOrder) {
    // Scale by 2 then add 0.5 gives x·2 + 0.5. Shifting first gives (x + 0.5)·2 = 2x + 1, hence
    // the 1 in row 4 of shiftedThenScaled.
    const paColorMatrix scaledThenShifted = With(
        {{{0, 0}, 2}, {{1, 1}, 2}, {{2, 2}, 2}, {{4, 0}, 0.5f}, {{4, 1}, 0.5f}, {{4, 2}, 0.5f}});
    const paColorMatrix shiftedThenScaled =
        With({{{0, 0}, 2}, {{1, 1}, 2}, {{2, 2}, 2}, {{4, 0}, 1}, {{4, 1}, 1}, {{4, 2}, 1}});
    // Grey rows from SetSaturation(0), with the 0.5 brightness left in row 4.
    paColorMatrix saturatedThenShifted = With({{{0, 0}, 0.3086f},
                                               {{0, 1}, 0.3086f},
                                               {{0, 2}, 0.3086f},
                                               {{1, 0}, 0.6094f},
                                               {{1, 1}, 0.6094f},
                                               {{1, 2}, 0.6094f},
                                               {{2, 0}, 0.082f},
                                               {{2, 1}, 0.082f},
                                               {{2, 2}, 0.082f},
                                               {{4, 0}, 0.5f},
                                               {{4, 1}, 0.5f},
                                               {{4, 2}, 0.5f}});
    struct Case {
        const char* name;
        Op op;
        paColorMatrix expected;
    };
    const std::vector<Case> cases = {
        {"scale, translate appended",
         [](auto& m) {
             m.SetContrast(2);
             m.TranslateChannels(0.5, 0.5, 0.5, 0, MatrixOrderAppend);
         },
         scaledThenShifted},
        {"scale, translate prepended",
         [](auto& m) {
             m.SetContrast(2);
             m.TranslateChannels(0.5, 0.5, 0.5, 0, MatrixOrderPrepend);
         },
         shiftedThenScaled},
        // SetContrast prepends: the scaling acts before the brightness already there.
        {"brightness, then contrast",
         [](auto& m) {
             m.SetBrightness(0.5);
             m.SetContrast(2);
         },
         scaledThenShifted},
        // Saturation prepends and brightness appends, so either call order desaturates first.
        {"saturation, then brightness",
         [](auto& m) {
             m.SetSaturation(0);
             m.SetBrightness(0.5);
         },
         saturatedThenShifted},
        {"brightness, then saturation",
         [](auto& m) {
             m.SetBrightness(0.5);
             m.SetSaturation(0);
         },
         saturatedThenShifted},
        // A matrix times itself: the product is computed apart from its inputs.
        {"multiplied by itself",
         [](auto& m) {
             m.SetContrast(2);
             m.SetBrightness(0.5);
             // For the square, row 4 column 0 is 0.5·2 + 1·0.5 = 1.5 and each of the first three
             // diagonal entries is 2·2 = 4.
             m.Multiply(&m, MatrixOrderAppend);
         },
         With({{{0, 0}, 4},
               {{1, 1}, 4},
               {{2, 2}, 4},
               {{4, 0}, 1.5f},
               {{4, 1}, 1.5f},
               {{4, 2}, 1.5f}})},
    };
    for (const Case& c : cases) {
        TQColorMatrix m;
        c.op(m);
        ExpectMatrixNear(m.m, c.expected, 1e-7f, c.name);
    }
}

// Each element is summed k = 0..4 in a 32-bit float, the products exact: a sum in another
// order, in double precision or of rounded products gives another value.
TEST(QColorMatrixTest, MultiplySumsInFloatInOrder) {
    const float big = 16777216.0f;       // 2^24: adding 1 is lost, adding 2 is not
    const float near1 = 1.0f + 0x1p-12f; // its square 1 + 2^-11 + 2^-24 is not a float
    struct Case {
        const char* name;
        std::array<float, 5> row;    // row 0 of the left matrix
        std::array<float, 5> column; // column 0 of the right matrix
        float expected;              // element [0][0] of the product
    };
    // Case one: big + 1 rounds back to big at each step, so both ones are lost. Case two: 1 + 1 =
    // 2 comes first, and big + 2 is a float. Case three: near1 squared rounded to float would lose
    // the 2^-24, leaving only 2^-11 after the −1.
    const std::vector<Case> cases = {
        {"running sum rounded", {1, 1, 1, 0, 0}, {big, 1, 1, 0, 0}, big},
        {"summed from k = 0", {1, 1, 1, 0, 0}, {1, 1, big, 0, 0}, big + 2},
        {"products exact", {-1, near1, 0, 0, 0}, {1, near1, 0, 0, 0}, 0x1p-11f + 0x1p-24f},
    };
    for (const Case& c : cases) {
        // Every other entry is zero, so [0][0] of the product depends only on these five products.
        paColorMatrix left{}, right{};
        for (int k = 0; k < 5; ++k) {
            left[0][k] = c.row[k];
            right[k][0] = c.column[k];
        }
        const TQColorMatrix leftMatrix(left), rightMatrix(right);
        TQColorMatrix appended(left);
        // Appending right to left and prepending left to right both give left × right. Append
        // therefore puts the other matrix on the right of this one and Prepend on its left, and
        // both must round alike.
        appended.Multiply(&rightMatrix, MatrixOrderAppend);
        TQColorMatrix prepended(right);
        prepended.Multiply(&leftMatrix, MatrixOrderPrepend);
        EXPECT_EQ(appended.m[0][0], c.expected) << c.name;
        EXPECT_EQ(prepended.m[0][0], c.expected) << c.name;
    }
}

TEST(QColorMatrixTest, TransformVector) {
    // Zeroes the red and green diagonal and sets [0][1] and [1][0], so red input lands in green
    // output and green input in red.
    TQColorMatrix swapRedGreen(With({{{0, 0}, 0}, {{1, 1}, 0}, {{0, 1}, 1}, {{1, 0}, 1}}));
    TQColorMatrix shifted;
    shifted.SetContrast(2);
    shifted.SetBrightness(0.5); // 127.5 in the 0–255 scale of the vector
    struct Case {
        const char* name;
        // References to the two matrices above, which outlive the case list.
        const TQColorMatrix& matrix;
        bool clamp;
        std::vector<double> in, expected;
    };
    const std::vector<Case> cases = {
        // Every result is computed before any is stored.
        {"swap", swapRedGreen, false, {10, 20, 30, 40, 0}, {20, 10, 30, 40, 255}},
        {"translation times 255",
         shifted,
         false,
         {10, 100, 0, 40, 0},
         {147.5, 327.5, 127.5, 40, 255}},
        {"clamped", shifted, true, {-100, 100, 0, 300, 0}, {0, 255, 127.5, 255, 255}},
        {"v[4] weighs row 4 again", shifted, false, {0, 0, 0, 0, 2}, {128.5, 128.5, 128.5, 0, 257}},
        {"fewer than five", shifted, true, {-100, 100, 0, 300}, {-100, 100, 0, 300}},
        {"beyond five kept", swapRedGreen, false, {1, 2, 3, 4, 0, 9}, {2, 1, 3, 4, 255, 9}},
    };
    // Each output j is the sum of v[i]·m[i][j] plus 255 times m[4][j]. For shifted, 10·2 + 0.5·255
    // = 147.5; v[4] = 2 adds 2·0.5 to give 128.5 and makes element 4 equal to 255 + 2·1 = 257.
    // Clamping holds results to 0..255. A vector shorter than five is left unchanged, and elements
    // past the fifth are kept.
    for (const Case& c : cases) {
        std::vector<double> v = c.in;
        c.matrix.TransformVector(v, c.clamp);
        EXPECT_EQ(v, c.expected) << c.name;
    }
}

TEST(QColorMatrixTest, HuePreparationValues) {
    // A reference to the process-wide prepared matrices, whose Luminance entries are pinned to
    // within 1e-6.
    const THueMatrices& hue = HueMatrices();
    const std::array<double, 5> luminance = {-0.0276276, 0.372928, 0.577484, 1, 255};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(hue.Luminance[i], luminance[i], 1e-6) << i;
    // The ratios of the first two Luminance entries to the third are pinned too.
    EXPECT_NEAR(hue.Luminance[0] / hue.Luminance[2], -0.0478412, 1e-6);
    EXPECT_NEAR(hue.Luminance[1] / hue.Luminance[2], 0.645781, 1e-6);
    // Later calls give the same matrices, never prepared again.
    EXPECT_EQ(&HueMatrices(), &hue);
    // Two rotations by the same angle must match bit for bit, since both read the same prepared
    // matrices.
    TQColorMatrix first, second;
    first.RotateHue(37);
    second.RotateHue(37);
    EXPECT_EQ(first.m, second.m);
}

TEST(QColorMatrixTest, HueByWholeTurnsIsIdentity) {
    // Whole turns in either direction, and two turns, must come back to the identity within 1e-6.
    for (double turn : {0.0, 360.0, -360.0, 720.0}) {
        TQColorMatrix m;
        m.RotateHue(turn);
        ExpectMatrixNear(m.m, IdentityColorMatrix(), 1e-6f, "hue " + std::to_string(turn));
    }
    // The engine's defaults.
    ExpectMatrixNear(HueSaturationBrightnessMatrix(0, 1, 0), IdentityColorMatrix(), 1e-6f,
                     "defaults");
}

// Hue rotation keeps luminance while it moves the colour. The grey axis sits 0.26° off the
// axis of rotation, so greys shift a little too, by under 5 steps in 255.
TEST(QColorMatrixTest, HueKeepsLuminance) {
    // Primaries, two mixed colours and white, with varied alpha; white is the grey case checked
    // below.
    const std::vector<std::array<double, 5>> colours = {
        {255, 0, 0, 255, 0},    {0, 255, 0, 255, 0}, {0, 0, 255, 255, 0},
        {200, 120, 30, 128, 0}, {17, 90, 250, 0, 0}, {255, 255, 255, 255, 0}};
    for (double angle : {45.0, 90.0, 120.0, 200.0, -75.0}) {
        TQColorMatrix m;
        m.RotateHue(angle);
        for (const auto& colour : colours) {
            const auto out = Transformed(m, colour, false);
            // At each angle, luminance must match within 1e-3 and alpha must stay as it was.
            EXPECT_NEAR(Luminance(out), Luminance(colour), 1e-3) << angle;
            EXPECT_NEAR(out[3], colour[3], 1e-3) << angle;
            double moved = 0;
            for (int i = 0; i < 3; ++i)
                moved = std::max(moved, std::fabs(out[i] - colour[i]));
            // Greys may drift only by the small offset noted above. Every other colour must move
            // by more than 20 in some channel, so a rotation that did nothing fails.
            if (colour[0] == colour[1] && colour[1] == colour[2])
                EXPECT_LT(moved, 5.0) << "grey at " << angle;
            else
                EXPECT_GT(moved, 20.0) << angle;
        }
    }
}

// A third of a turn takes red to green, green to blue and blue to red, each clamped.
TEST(QColorMatrixTest, HueThirdTurnCyclesPrimaries) {
    TQColorMatrix m;
    m.RotateHue(120);
    struct Case {
        std::array<double, 5> in;
        int dominant;
    };
    // dominant is the channel expected to be brightest: red goes to green (1), green to blue (2)
    // and blue to red (0).
    const std::vector<Case> cases = {
        {{255, 0, 0, 255, 0}, 1}, {{0, 255, 0, 255, 0}, 2}, {{0, 0, 255, 255, 0}, 0}};
    for (const Case& c : cases) {
        const auto out = Transformed(m, c.in, true);
        for (int i = 0; i < 3; ++i) {
            // The dominant channel must exceed 170, and every other channel must stay under 60 %
            // of it.
            if (i == c.dominant)
                EXPECT_GT(out[i], 170) << c.dominant;
            else
                EXPECT_LT(out[i], out[c.dominant] * 0.6) << c.dominant << " channel " << i;
        }
    }
    // With clamping, red's own channel and blue end at exactly 0 for a pure red input.
    const auto red = Transformed(m, {255, 0, 0, 255, 0}, true);
    EXPECT_EQ(red[0], 0);
    EXPECT_EQ(red[2], 0);
}

// Two threads make the process's first hue rotations, the second a little after the first;
// 0 when both saw the prepared matrices, not a half-built or identity pair.
int RaceFirstHueRotations(std::chrono::nanoseconds lag) {
    // Each thread adds one and spins until both have, so both reach their rotations together;
    // thread 1 then waits out lag on a steady clock.
    std::atomic<int> ready = 0;
    paColorMatrix results[2];
    auto rotate = [&](int index) {
        ++ready;
        while (ready.load() < 2) {
        }
        if (index == 1) {
            const auto start = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - start < lag) {
            }
        }
        TQColorMatrix m;
        m.RotateHue(90);
        // Each thread writes only its own slot, and the joins below order these writes before the
        // reads.
        results[index] = m.m;
    };
    std::thread a(rotate, 0);
    std::thread b(rotate, 1);
    a.join();
    b.join();
    // A rotation made after both threads finished serves as the reference; red passed through it
    // must keep red's luminance within 1e-3.
    TQColorMatrix later;
    later.RotateHue(90);
    const auto red = Transformed(later, {255, 0, 0, 255, 0}, false);
    const bool keepsLuminance = std::fabs(Luminance(red) - LuminanceRed * 255) < 1e-3;
    // Gives 0 only when both threads' matrices equal the reference exactly and the luminance check
    // holds; the value becomes the child's exit code.
    return results[0] == later.m && results[1] == later.m && keepsLuminance ? 0 : 1;
}

// Races in forks of a process where nothing has rotated a hue yet, the second thread's lag
// varied so that it often arrives while the first is still preparing; the number that failed.
int RaceInForks() {
    // Lags run from 0 to 5500 ns in steps of 500, each used four times over the 48 trials.
    constexpr int kTrials = 48;
    int failed = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        // Each child inherits a process in which no hue has been rotated, so each trial races a
        // first preparation anew.
        const pid_t pid = fork();
        if (pid == 0)
            _exit(RaceFirstHueRotations(std::chrono::nanoseconds(trial % 12 * 500)));
        int status = 0;
        // A failed fork, a failed wait, an end by signal or a nonzero code each count as one
        // failure.
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            ++failed;
    }
    return failed;
}

// In a fresh process of this test alone.
TEST(QColorMatrixTest, ConcurrentFirstPreparation) {
    // The threadsafe style re-runs the test binary for this test alone, so hue matrices prepared
    // by earlier tests do not carry over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The process must exit with 0, meaning no failed trial among the 48.
    EXPECT_EXIT(std::exit(RaceInForks()), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quintar
