#pragma once

// What the benchmark tools that watch the program on the real X screen share: the clock,
// the screen's pixels, and starting and stopping the program.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace probe {

constexpr int kSame = 2; // colour difference still taken as the same pixel

inline double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline void SleepUntilMs(double at) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(at / 1e3);
    t.tv_nsec = static_cast<long>((at - double(t.tv_sec) * 1e3) * 1e6);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

[[noreturn]] inline void Fail(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    std::exit(1);
}

// Nearest-rank percentile of a sorted list.
inline double Percentile(const std::vector<double>& sorted, double p) {
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// The meter's pixels as an X screen without a compositor shows them: premultiplied colours
// over black, as 0xRRGGBB.
inline std::vector<std::uint32_t> OverBlack(const QImage& straight, const QRect& area) {
    const QImage image = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<std::uint32_t> out;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            out.push_back(image.pixel(x, y) & 0xFFFFFFu);
    return out;
}

inline bool Same(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > kSame)
                return false;
    return true;
}

class Screen {
public:
    Screen() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_))
            Fail("no X display");
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = s->root;
        size_ = QSize(s->width_in_pixels, s->height_in_pixels);
        bool ok = false;
        for (auto d = xcb_screen_allowed_depths_iterator(s); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == s->root_visual)
                    ok = d.data->depth == 24 && v.data->red_mask == 0xFF0000u &&
                         v.data->green_mask == 0xFF00u && v.data->blue_mask == 0xFFu;
        if (!ok || xcb_get_setup(c_)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
            Fail("the screen is not 24-bit RGB in host byte order");
    }
    ~Screen() { xcb_disconnect(c_); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    QSize Size() const { return size_; }

    // The screen's pixels in this area, as 0xRRGGBB.
    std::vector<std::uint32_t> Grab(const QRect& area) {
        const auto cookie =
            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(area.x()),
                          static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                          static_cast<uint16_t>(area.height()), ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> reply(
            xcb_get_image_reply(c_, cookie, nullptr), &free);
        if (!reply)
            Fail("GetImage failed");
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
        const auto count = std::size_t(xcb_get_image_data_length(reply.get())) / 4;
        if (count != std::size_t(area.width()) * std::size_t(area.height()))
            Fail("GetImage gave an unexpected size");
        std::vector<std::uint32_t> out(data, data + count);
        for (auto& p : out)
            p &= 0xFFFFFFu;
        return out;
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    QSize size_;
};

// ---- The command line -----------------------------------------------------------------

// A tool's arguments: options, some with a value, then "--" and the program to start with
// its own arguments.
class CommandLine {
public:
    CommandLine(int argc, char** argv) : argc_(argc), argv_(argv) {}

    // The next option into `option`; false at the end, or at "--", after which Program()
    // holds the rest.
    bool Next(std::string& option) {
        if (++i_ >= argc_)
            return false;
        option = argv_[i_];
        if (option != "--")
            return true;
        program_.assign(argv_ + i_ + 1, argv_ + argc_);
        i_ = argc_;
        return false;
    }
    // The value of the option just read.
    const char* Value() {
        if (i_ + 1 >= argc_)
            Fail(std::string("missing value for ") + argv_[i_]);
        return argv_[++i_];
    }
    // A value of the form X,Y.
    QPoint Point() {
        const std::string option = argv_[i_];
        int x = 0, y = 0;
        if (std::sscanf(Value(), "%d,%d", &x, &y) != 2)
            Fail(option + " takes X,Y");
        return QPoint(x, y);
    }
    // The program and its arguments, ended by a null pointer for posix_spawn; empty if none.
    std::vector<char*> Program() const {
        std::vector<char*> program = program_;
        if (!program.empty())
            program.push_back(nullptr);
        return program;
    }

private:
    int argc_;
    char** argv_;
    int i_ = 0;
    std::vector<char*> program_;
};

// ---- The program ----------------------------------------------------------------------

inline pid_t StartProgram(const std::vector<char*>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "program.log", O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        Fail(std::string("cannot start ") + argv[0] + ": " + std::strerror(error));
    return pid;
}

inline void StopProgram(pid_t pid) {
    kill(pid, SIGTERM); // it ends as on its close command
    for (int i = 0; i < 1000; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        SleepUntilMs(NowMs() + 10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace probe
