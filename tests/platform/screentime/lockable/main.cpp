// vexlo-test-lockable: a small X11 program that plays a locked application in the lock's tests. It opens windows
// of a given WM_CLASS and reports on standard output, a line each, what reaches them ("key 0x…", "button 0x…",
// "focus 0x…", "delete 0x…"), so a test can tell whether a covered window was used. It closes on the window
// manager's request unless told to refuse, and ends with its X connection.
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Waits for the server's answer, so each call costs a round trip. The zero argument lets the
// server create an atom it doesn't know yet. Without a reply the result is XCB_ATOM_NONE. The
// reply belongs to the caller and is freed here.
xcb_atom_t atom(xcb_connection_t* xcb, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(xcb, xcb_intern_atom(xcb, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

// Stores the text as 8-bit data with its length taken from size(), so zero bytes inside it
// survive. WM_CLASS depends on that.
void setText(xcb_connection_t* xcb, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string& text)
{
    xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, window, property, type, 8, static_cast<uint32_t>(text.size()),
                        text.data());
}

// The flush matters because standard output into a pipe is buffered in blocks: without it a
// waiting test would see nothing until the program ended.
void report(const char* what, xcb_window_t window)
{
    std::printf("%s 0x%x\n", what, window);
    std::fflush(stdout);
}

int usage()
{
    std::fputs("Usage: vexlo-test-lockable --instance NAME --class NAME [--windows N] [--refuse-close] "
               "[--geometry WxH+X+Y] [--colour RRGGBB]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string instance = "lockable";
    std::string className = "Lockable";
    int count = 1;
    bool refuseClose = false;
    // A red of its own by default, so that a picture shows at once whether any of it lies uncovered.
    uint32_t colour = 0xcc3333;
    int width = 320;
    int height = 240;
    int x = 100;
    int y = 100;
    // An option that needs a value but comes last matches no branch and ends in usage(), for
    // example a trailing "--class".
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--instance" && hasValue)
            instance = argv[++i];
        else if (argument == "--class" && hasValue)
            className = argv[++i];
        else if (argument == "--windows" && hasValue)
            count = std::atoi(argv[++i]);
        else if (argument == "--geometry" && hasValue) {
            // All four numbers are required: "320x240+100+100" converts 4, while "320x240"
            // converts 2 and is refused.
            if (std::sscanf(argv[++i], "%dx%d+%d+%d", &width, &height, &x, &y) != 4)
                return usage();
        } else if (argument == "--colour" && hasValue)
            colour = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 16));
        else if (argument == "--refuse-close")
            refuseClose = true;
        else
            return usage();
    }
    // atoi gives 0 for text that is no number, so "--windows abc" is refused here too.
    if (count < 1 || width < 1 || height < 1)
        return usage();

    xcb_connection_t* xcb = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked for
    // instead of testing for null.
    if (xcb_connection_has_error(xcb)) {
        std::fputs("vexlo-test-lockable: no X display\n", stderr);
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data;
    const xcb_atom_t protocols = atom(xcb, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(xcb, "WM_DELETE_WINDOW");
    const xcb_atom_t pidAtom = atom(xcb, "_NET_WM_PID");
    const xcb_atom_t cardinal = XCB_ATOM_CARDINAL;
    // The zeroed buffer, with its last byte held back from gethostname, stays terminated even if a
    // long name is cut off.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const uint32_t pid = static_cast<uint32_t>(getpid());

    // WM_CLASS is two strings in one property, instance first, each closed by a zero byte. The
    // defaults give "lockable\0Lockable\0", 18 bytes.
    std::string wmClass = instance;
    wmClass.push_back('\0');
    wmClass += className;
    wmClass.push_back('\0');

    std::vector<xcb_window_t> windows;
    for (int n = 0; n < count; ++n) {
        const xcb_window_t window = xcb_generate_id(xcb);
        // The values must stand in the order of their mask bits, background pixel before event
        // mask, or the server would mix them up.
        const uint32_t values[] = {colour, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS |
                                               XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_EXPOSURE |
                                               XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        // Each further window is shifted by 40 pixels both ways: from 100,100 the third opens at
        // 180,180.
        xcb_create_window(xcb, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<int16_t>(x + n * 40),
                          static_cast<int16_t>(y + n * 40), static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                          values);
        setText(xcb, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
        setText(xcb, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, className + " " + std::to_string(n + 1));
        setText(xcb, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);
        // Announcing WM_DELETE_WINDOW makes the window manager send a message on closing instead
        // of cutting the client off.
        xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
        xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, window, pidAtom, cardinal, 32, 1, &pid);
        // Where the program asks to be, as a user-placed window: the window manager keeps it there.
        uint32_t hints[18] = {};
        // Only the fields named by these flags count, so the rest of the 18 words can stay zero.
        hints[0] = 1 | 2; // USPosition | USSize
        hints[1] = static_cast<uint32_t>(x + n * 40);
        hints[2] = static_cast<uint32_t>(y + n * 40);
        hints[3] = static_cast<uint32_t>(width);
        hints[4] = static_cast<uint32_t>(height);
        xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                            18, hints);
        // Mapping comes after the properties, because a window manager reads them when the window
        // asks to be shown.
        xcb_map_window(xcb, window);
        windows.push_back(window);
    }
    // Requests wait in a buffer, and waiting for events doesn't send them, so the windows could
    // stay unseen without this.
    xcb_flush(xcb);
    for (const xcb_window_t window : windows)
        report("window", window);

    while (xcb_generic_event_t* event = xcb_wait_for_event(xcb)) {
        // The top bit marks events sent by another client, as the window manager's close request
        // is: 161 becomes 33, XCB_CLIENT_MESSAGE.
        switch (event->response_type & ~0x80) {
        case XCB_KEY_PRESS:
            report("key", reinterpret_cast<xcb_key_press_event_t*>(event)->event);
            break;
        case XCB_BUTTON_PRESS:
            report("button", reinterpret_cast<xcb_button_press_event_t*>(event)->event);
            break;
        case XCB_FOCUS_IN: {
            const auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
            // Pointer-mode notices are not the window taking the keyboard.
            if (focus->mode != XCB_NOTIFY_MODE_GRAB && focus->mode != XCB_NOTIFY_MODE_UNGRAB &&
                focus->detail != XCB_NOTIFY_DETAIL_POINTER)
                report("focus", focus->event);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == protocols && message->data.data32[0] == deleteWindow) {
                report("delete", message->window);
                // A close request for one window ends the whole program with all its windows. The
                // event is freed here because the return skips the free below the switch. When
                // refusing, the request is still reported and the loop goes on.
                if (!refuseClose) {
                    std::free(event);
                    xcb_disconnect(xcb);
                    return 0;
                }
            }
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    // Reached once xcb_wait_for_event returns null, which means the connection has failed. The
    // connection object must still be released.
    xcb_disconnect(xcb);
    return 0;
}
