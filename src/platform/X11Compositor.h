#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

namespace quintar {

// Whether a compositing manager runs on the application's X screen, that is whether some
// client owns the selection _NET_WM_CM_S<screen>, and word when one starts or stops. The
// X server reports changes of the owner (XFixes), so nothing is polled. On other window
// systems there is always a compositor.
class CompositorWatch : public QAbstractNativeEventFilter {
public:
    explicit CompositorWatch(std::function<void()> changed);
    ~CompositorWatch() override;
    CompositorWatch(const CompositorWatch&) = delete;
    CompositorWatch& operator=(const CompositorWatch&) = delete;

    bool Active() const { return active_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    std::function<void()> changed_;
    std::uint32_t selection_ = 0;  // the atom _NET_WM_CM_S<screen>; 0 without X11
    std::uint8_t notifyEvent_ = 0; // XFixes' selection-notify event code
    bool active_ = true;
};

} // namespace quintar
