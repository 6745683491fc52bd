#pragma once

#include <cstdint>
#include <vector>

namespace zol {

// The one virtual controller between the touch controls and the hero: held directions and the
// button presses since the reader last emptied the list. Every press of any key is listed (a
// direction or an unknown key as (-1, false)), so pressed() also tells that a direction went down;
// releases of buttons are not listed. Keys outside the table are named "Unknown" and change no flag.
class Joystick {
public:
    using Key = int32_t;
    enum : Key {
        KEY_NONE = -1,
        KEY_UP = 0,
        KEY_DOWN = 1,
        KEY_LEFT = 2,
        KEY_RIGHT = 3,
        KEY_BUTTON1 = 4,
        KEY_BUTTON2 = 5,
        KEY_BUTTON3 = 6,
        KEY_BUTTON4 = 7,
        KEY_BUTTON5 = 8,
        KEY_BUTTON6 = 9,
    };

    struct Event {
        Key key = KEY_NONE;
        bool pressed = false;
        bool operator==(const Event&) const = default;
    };

    static Joystick& instance();
    static const char* keyName(Key key);

    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;
    virtual ~Joystick();

    virtual bool pressed() const { return !events.empty(); }
    virtual void pressButton(Key key);
    virtual void releaseButton(Key key);
    // The reader empties it after each frame's look.
    virtual std::vector<Event>& getEvents() { return events; }

    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    std::vector<Event> events;

protected:
    Joystick() = default;

private:
    bool* directionFlag(Key key);
};

}  // namespace zol
