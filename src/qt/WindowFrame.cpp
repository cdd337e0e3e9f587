#include "qt/WindowFrame.h"

#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <xcb/xcb.h>

namespace zarkel {

namespace {

// How long a window's first showing waits at most for the window manager
// to say how large its frame will be.
constexpr std::chrono::milliseconds kFrameAnswerWait{500};

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_intern_atom_cookie_t internAtom(xcb_connection_t* connection, const char* name) {
    return xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
}

xcb_atom_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The connection Qt draws through, when it draws on an X11 display.
xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The X11 window manager's side of the frame of one window.
class X11Frame {
public:
    // Every request goes out before the first answer is read: one wait for
    // the X server instead of one for each.
    X11Frame(xcb_connection_t* connection, xcb_window_t window)
        : m_connection(connection), m_window(window) {
        const xcb_intern_atom_cookie_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
        const xcb_intern_atom_cookie_t request =
            internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
        const xcb_intern_atom_cookie_t supported = internAtom(connection, "_NET_SUPPORTED");
        const xcb_get_window_attributes_cookie_t attributes =
            xcb_get_window_attributes(connection, window);
        const xcb_get_geometry_cookie_t geometry = xcb_get_geometry(connection, window);
        m_extents = atomOf(connection, extents);
        m_request = atomOf(connection, request);
        m_supported = atomOf(connection, supported);
        m_attributes.reset(xcb_get_window_attributes_reply(connection, attributes, nullptr));
        m_geometry.reset(xcb_get_geometry_reply(connection, geometry, nullptr));
    }

    // The frame the window manager gives the window: read when the window is
    // mapped, asked for when it is not yet.
    std::optional<QMargins> margins() {
        if (m_extents == XCB_ATOM_NONE) {
            return std::nullopt;
        }
        if (!m_attributes) {
            return std::nullopt;
        }
        if (m_attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
            return extents();
        }
        return ask();
    }

private:
    std::optional<QMargins> extents() const {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, m_window, m_extents, XCB_ATOM_CARDINAL, 0, 4),
            nullptr));
        if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
            xcb_get_property_value_length(reply.get()) != 16) {
            return std::nullopt;
        }
        const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        // Stored as left, right, top, bottom.
        return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    }

    // Asks the window manager to set the frame's size on the window before
    // it is mapped (_NET_REQUEST_FRAME_EXTENTS), when it says it does that.
    std::optional<QMargins> ask() {
        if (!m_geometry || m_request == XCB_ATOM_NONE || !supported(m_geometry->root, m_request)) {
            return std::nullopt;
        }
        // An answer left from an earlier showing may be out of date.
        xcb_delete_property(m_connection, m_window, m_extents);

        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_window;
        message.type = m_request;
        xcb_send_event(m_connection, 0, m_geometry->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);

        const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerWait;
        while (true) {
            if (const std::optional<QMargins> answer = extents()) {
                return answer;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // True when the window manager lists what among what it supports.
    bool supported(xcb_window_t root, xcb_atom_t what) const {
        const xcb_atom_t list = m_supported;
        if (list == XCB_ATOM_NONE) {
            return false;
        }
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, root, list, XCB_ATOM_ATOM, 0, 1 << 16),
            nullptr));
        if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) {
            return false;
        }
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
        return std::find(atoms, atoms + count, what) != atoms + count;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
    xcb_atom_t m_request = XCB_ATOM_NONE;
    xcb_atom_t m_supported = XCB_ATOM_NONE;
    Reply<xcb_get_window_attributes_reply_t> m_attributes;
    Reply<xcb_get_geometry_reply_t> m_geometry;
};

// The frame Qt has seen so far.
QMargins qtFrame(const QWidget* window) {
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

} // namespace

WindowFrame frameOf(QWidget* window) {
    if (xcb_connection_t* connection = x11Connection()) {
        X11Frame frame(connection, xcb_window_t(window->winId()));
        if (const std::optional<QMargins> margins = frame.margins()) {
            // The window manager counts device pixels, the window's geometry
            // device-independent ones.
            const qreal ratio = window->devicePixelRatioF();
            const auto scaled = [ratio](int length) { return int(std::lround(length / ratio)); };
            return {QMargins(scaled(margins->left()), scaled(margins->top()),
                             scaled(margins->right()), scaled(margins->bottom())),
                    true};
        }
    }
    return {qtFrame(window), false};
}

} // namespace zarkel
