#include "qt/WindowFrame.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace zarkel {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The connection Qt draws through, when it draws on an X11 display.
xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Every atom the program asks for, interned together the first time one of
// them is needed on a connection: one wait for the X server in all, where
// each use waited again.
const char* const kAtomNames[] = {"WM_STATE",
                                  "_NET_FRAME_EXTENTS",
                                  "_NET_WM_STATE",
                                  "_NET_WM_STATE_SKIP_TASKBAR",
                                  "_NET_WM_STATE_SKIP_PAGER",
                                  "_MOTIF_WM_HINTS",
                                  "_NET_WM_STATE_ABOVE",
                                  "_NET_WM_STATE_STAYS_ON_TOP",
                                  "_WIN_LAYER"};

// The atoms of the names, asked for in one go: one wait for the X server
// instead of one for each.
template <std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t* connection, const char* const (&names)[N]) {
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i) {
        cookies[i] = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(names[i])), names[i]);
    }
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return atoms;
}

xcb_atom_t atomOf(xcb_connection_t* connection, const char* name) {
    static xcb_connection_t* internedFor = nullptr;
    static std::array<xcb_atom_t, std::size(kAtomNames)> interned{};
    if (internedFor != connection) {
        interned = internAtoms(connection, kAtomNames);
        internedFor = connection;
    }
    for (std::size_t i = 0; i < interned.size(); ++i) {
        if (std::strcmp(kAtomNames[i], name) == 0) {
            return interned[i];
        }
    }
    const char* const alone[] = {name};
    return internAtoms(connection, alone)[0];
}

// The atoms of the names, the program's own from those interned together.
template <std::size_t N>
std::array<xcb_atom_t, N> atomsOf(xcb_connection_t* connection, const char* const (&names)[N]) {
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        atoms[i] = atomOf(connection, names[i]);
    }
    return atoms;
}

// A request about window to the window manager: a client message of the
// type, with up to five 32-bit values, sent through the root window to the
// listeners of the events in mask.
void sendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                xcb_atom_t type, std::initializer_list<std::uint32_t> values, std::uint32_t mask) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), 5), message.data.data32);
    xcb_send_event(connection, 0, root, mask, reinterpret_cast<const char*>(&message));
}

// The 32-bit values of a window's property of the given type; empty when it
// has none of that type.
std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->type != type || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(values, values + count);
}

void setProperty32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                   xcb_atom_t type, const std::vector<std::uint32_t>& values) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        std::uint32_t(values.size()), values.data());
}

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kMotifHasFunctions = 1u << 0;
constexpr std::uint32_t kMotifHasDecorations = 1u << 1;
constexpr std::uint32_t kMotifFunctionAll = 1u << 0;
constexpr std::uint32_t kMotifFunctionClose = 1u << 5;
constexpr std::uint32_t kMotifDecorBorder = 1u << 1;
constexpr std::uint32_t kMotifDecorTitle = 1u << 3;

void applyHints(QWidget* window, WindowManagerHints hints) {
    xcb_connection_t* connection = x11Connection();
    // The main window has neither hint: nothing to read or write.
    if (!connection || (!hints.skipTaskbar && !hints.titleAndBorderOnly)) {
        return;
    }
    const auto id = xcb_window_t(window->winId());
    static const char* const names[] = {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                                        "_NET_WM_STATE_SKIP_PAGER", "_MOTIF_WM_HINTS"};
    const auto [state, skipTaskbar, skipPager, motif] = atomsOf(connection, names);
    if (hints.skipTaskbar && state != XCB_ATOM_NONE) {
        // Added to what is there: Qt adds its own states to these before it
        // maps the window.
        std::vector<std::uint32_t> states = property32(connection, id, state, XCB_ATOM_ATOM);
        for (const xcb_atom_t wanted : {skipTaskbar, skipPager}) {
            if (std::find(states.begin(), states.end(), wanted) == states.end()) {
                states.push_back(wanted);
            }
        }
        setProperty32(connection, id, state, XCB_ATOM_ATOM, states);
    }
    if (hints.titleAndBorderOnly && motif != XCB_ATOM_NONE) {
        // Qt's functions stay, with closing; the decorations are added.
        std::vector<std::uint32_t> values = property32(connection, id, motif, motif);
        values.resize(5, 0);
        if ((values[0] & kMotifHasFunctions) && !(values[1] & kMotifFunctionAll)) {
            values[1] |= kMotifFunctionClose;
        }
        values[0] |= kMotifHasDecorations;
        values[2] = kMotifDecorBorder | kMotifDecorTitle;
        setProperty32(connection, id, motif, motif, values);
    }
    xcb_flush(connection);
}

class HintKeeper : public QObject {
public:
    HintKeeper(QWidget* window, WindowManagerHints hints)
        : QObject(window), m_window(window), m_hints(hints) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The Show event comes before Qt maps the window; a window manager
        // drops _NET_WM_STATE when a window is withdrawn, so the hints go
        // out again on each showing.
        if (watched == m_window && event->type() == QEvent::Show) {
            applyHints(m_window, m_hints);
        }
        return false;
    }

private:
    QWidget* m_window;
    WindowManagerHints m_hints;
};

// WM_NORMAL_HINTS: flags, x, y, width, height, minimum, maximum, increments,
// aspects, base size, gravity.
constexpr std::size_t kSizeHintsLength = 18;
constexpr std::size_t kSizeHintsGravity = 17;
constexpr std::uint32_t kSizeHintUserPosition = 1u << 0;
constexpr std::uint32_t kSizeHintProgramPosition = 1u << 2;
constexpr std::uint32_t kSizeHintGravity = 1u << 9;

// WM_STATE's state of a window the window manager shows.
constexpr std::uint32_t kNormalState = 1;

// How many windows are being mapped under the one hold of the X server.
int g_serverHolds = 0;

void holdServer(xcb_connection_t* connection) {
    if (g_serverHolds++ == 0) {
        xcb_grab_server(connection);
    }
}

void releaseServer(xcb_connection_t* connection) {
    if (--g_serverHolds == 0) {
        xcb_ungrab_server(connection);
        xcb_flush(connection);
    }
}

// Gives the window the centred frame's size hints once Qt has mapped it,
// and lets the X server go; also when the window goes first.
//
// The hold lasts only while the window is being shown: Qt maps the window
// between the Show and the ShowToParent events, in the same call. Held any
// longer (into the event loop), it could stall the program itself: a call
// that waits on another X client (the accessibility registry, a second
// connection of Qt's own) cannot be answered while the server serves no one
// else. The queued call only lets go where no ShowToParent came.
class CentredMap : public QObject {
public:
    CentredMap(QWidget* window, xcb_connection_t* connection, bool centreFrame)
        : QObject(window), m_window(window), m_connection(connection), m_centreFrame(centreFrame) {
        holdServer(connection);
        window->installEventFilter(this);
        QMetaObject::invokeMethod(this, &CentredMap::finish, Qt::QueuedConnection);
    }
    ~CentredMap() override {
        if (m_held) {
            releaseServer(m_connection);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::ShowToParent) {
            finish();
        }
        return false;
    }

private:
    void finish() {
        if (!m_held) {
            return;
        }
        if (m_window) {
            m_window->removeEventFilter(this);
        }
        if (m_window && x11Connection() == m_connection) {
            const auto id = xcb_window_t(m_window->winId());
            // The hints Qt wrote when it mapped the window, the position
            // the program's own: with the gravity changed, the window's own
            // position (where it was centred) stands for the frame's centre;
            // else the window stays where it is (StaticGravity, Qt's).
            std::vector<std::uint32_t> hints =
                property32(m_connection, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
            hints.resize(kSizeHintsLength, 0);
            hints[0] |= kSizeHintUserPosition | kSizeHintProgramPosition;
            if (m_centreFrame) {
                hints[0] |= kSizeHintGravity;
                hints[kSizeHintsGravity] = XCB_GRAVITY_CENTER;
            }
            setProperty32(m_connection, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                          hints);
        }
        m_held = false;
        releaseServer(m_connection);
        deleteLater();
    }

    QPointer<QWidget> m_window;
    xcb_connection_t* m_connection;
    bool m_centreFrame;
    bool m_held = true;
};

// The place and size, borders included, of the window that holds the window
// right under the root; none while the window is the root's own child.
std::optional<QRect> frameWindowGeometry(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_window_t root) {
    xcb_window_t frame = window;
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr));
        if (!tree) {
            return std::nullopt;
        }
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) {
            break;
        }
        frame = tree->parent;
    }
    if (frame == window) {
        return std::nullopt;
    }
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    const int border = geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                 geometry->height + 2 * border);
}

class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(QWidget* window, xcb_connection_t* connection, std::function<void()> changed)
        : QObject(window), m_window(window), m_changed(std::move(changed)) {
        static const char* const names[] = {"WM_STATE", "_NET_FRAME_EXTENTS"};
        m_atoms = atomsOf(connection, names);
        qGuiApp->installNativeEventFilter(this);
    }
    ~FrameWatch() override {
        if (qGuiApp) {
            qGuiApp->removeNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !m_window->testAttribute(Qt::WA_WState_Created)) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == xcb_window_t(m_window->internalWinId()) &&
            std::find(m_atoms.begin(), m_atoms.end(), notify->atom) != m_atoms.end()) {
            // Once Qt has handled the event, outside its event dispatch.
            QMetaObject::invokeMethod(this, &FrameWatch::notify, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void notify() { m_changed(); }

    QWidget* m_window;
    std::function<void()> m_changed;
    std::array<xcb_atom_t, 2> m_atoms{};
};

} // namespace

void watchFrameChanges(QWidget* window, std::function<void()> changed) {
    if (xcb_connection_t* connection = x11Connection()) {
        new FrameWatch(window, connection, std::move(changed));
    }
}

bool onX11() {
    return x11Connection() != nullptr;
}

void keepWindowManagerHints(QWidget* window, WindowManagerHints hints) {
    new HintKeeper(window, hints);
}

void mapWithCentredFrame(QWidget* window, bool centreFrame) {
    if (xcb_connection_t* connection = x11Connection()) {
        new CentredMap(window, connection, centreFrame);
    }
}

void setStaysOnTopOnX11(QWidget* window, bool onTop) {
    xcb_connection_t* connection = x11Connection();
    QWindow* handle = window->windowHandle();
    if (!connection || !handle || !window->testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const auto id = xcb_window_t(window->winId());
    static const char* const names[] = {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE",
                                        "_NET_WM_STATE_STAYS_ON_TOP", "_WIN_LAYER"};
    const auto [state, above, staysOnTop, layer] = atomsOf(connection, names);
    if (state == XCB_ATOM_NONE) {
        return;
    }
    // The older GNOME layer as well (on top 6, ordinary 4): icewm keeps a
    // window that it took up above the others there whatever _NET_WM_STATE
    // asks later, so that the progress window stayed over the New dir
    // dialog opened in a run's pause.
    const std::uint32_t layerValue = onTop ? 6 : 4;
    if (handle->isVisible()) {
        // Mapped: the window manager holds the states and is asked to change
        // them (EWMH), as Qt asks.
        const Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
        if (!geometry) {
            return;
        }
        sendToRoot(connection, geometry->root, id, state,
                   {onTop ? 1u : 0u /* add or remove */, above, staysOnTop},
                   XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
        if (layer != XCB_ATOM_NONE) {
            // To the window manager alone: a program watching the root
            // window's own structure, as Qt does, would get the message for
            // its window and not know it.
            sendToRoot(connection, geometry->root, id, layer, {layerValue},
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
        }
    } else {
        // Not mapped: the states are the window's own property, which Qt adds
        // its own to when it maps the window.
        std::vector<std::uint32_t> states = property32(connection, id, state, XCB_ATOM_ATOM);
        for (const xcb_atom_t wanted : {above, staysOnTop}) {
            const auto found = std::find(states.begin(), states.end(), wanted);
            if (onTop && found == states.end()) {
                states.push_back(wanted);
            } else if (!onTop && found != states.end()) {
                states.erase(found);
            }
        }
        setProperty32(connection, id, state, XCB_ATOM_ATOM, states);
        if (layer != XCB_ATOM_NONE) {
            setProperty32(connection, id, layer, XCB_ATOM_CARDINAL, {layerValue});
        }
    }
    xcb_flush(connection);
}

std::optional<FrameOnX11> frameOnX11(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return std::nullopt;
    }
    const auto id = xcb_window_t(window->winId());
    static const char* const names[] = {"_NET_FRAME_EXTENTS", "WM_STATE"};
    const auto [extentsAtom, stateAtom] = atomsOf(connection, names);
    // Managed now (NormalState): the frame's extents and the place of a
    // window shown before are those of its last showing until the window
    // manager has taken it again.
    const std::vector<std::uint32_t> state = stateAtom == XCB_ATOM_NONE
                                                 ? std::vector<std::uint32_t>()
                                                 : property32(connection, id, stateAtom, stateAtom);
    if (state.empty() || state[0] != kNormalState) {
        return std::nullopt;
    }
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, id);
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    const Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
    if (!place) {
        return std::nullopt;
    }
    // Stored as left, right, top, bottom.
    const std::vector<std::uint32_t> extents =
        extentsAtom == XCB_ATOM_NONE ? std::vector<std::uint32_t>()
                                     : property32(connection, id, extentsAtom, XCB_ATOM_CARDINAL);
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    if (extents.size() == 4) {
        left = int(extents[0]);
        right = int(extents[1]);
        top = int(extents[2]);
        bottom = int(extents[3]);
    } else {
        // A window manager that says nothing of its frames (twm, ctwm, i3):
        // the frame is the window it put the window in, the one under the
        // root. Not framed yet while the root is the window's parent: the
        // window manager may already have moved the window to make room
        // for the frame it is about to put around it.
        const std::optional<QRect> framed = frameWindowGeometry(connection, id, geometry->root);
        if (!framed) {
            return std::nullopt;
        }
        left = place->dst_x - framed->left();
        top = place->dst_y - framed->top();
        right = framed->right() + 1 - (place->dst_x + geometry->width);
        bottom = framed->bottom() + 1 - (place->dst_y + geometry->height);
        if (left < 0 || top < 0 || right < 0 || bottom < 0) {
            return std::nullopt;
        }
    }
    // The X server counts device pixels, the window's geometry
    // device-independent ones.
    const qreal ratio = window->devicePixelRatioF();
    const auto scaled = [ratio](int length) { return int(std::lround(length / ratio)); };
    return FrameOnX11{QRect(scaled(place->dst_x - left), scaled(place->dst_y - top),
                            scaled(geometry->width + left + right),
                            scaled(geometry->height + top + bottom)),
                      QMargins(scaled(left), scaled(top), scaled(right), scaled(bottom))};
}

void moveOnX11(QWidget* window, const QPoint& inner) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return;
    }
    const qreal ratio = window->devicePixelRatioF();
    // Root coordinates, as if the window had no frame (ICCCM): the window
    // manager moves the frame to match.
    const std::uint32_t values[] = {std::uint32_t(std::lround(inner.x() * ratio)),
                                    std::uint32_t(std::lround(inner.y() * ratio))};
    xcb_configure_window(connection, xcb_window_t(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
}

} // namespace zarkel
