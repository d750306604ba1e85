#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "engine/input/InputEvent.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plays a timeline of input for headless runs and tests, from a JSON file under content/:
//   { "events": [ { "time": 0.5, "kind": "button", "name": "Fire", "value": true },
//                 { "time": 0.5, "kind": "joystick", "name": "Move", "value": [0, 1] },
//                 { "time": 1.0, "kind": "pad", "name": "Look", "value": [12, -3] } ] }
// Times are seconds of unscaled time from when the script was enabled, so that a paused game
// still takes its input. Each frame, just before the input model takes in the frame's input, the
// script feeds every event whose time has come, in time order (events of equal time in file
// order): an event at `time` is read by the game from the first frame at or after that time.
//
// A script file that is missing or malformed is reported in the error log with the file, line
// and field, and nothing of it plays.
class InputScript : public Behaviour {
public:
    std::string script; // resource path with extension, "InputScripts/Patrol.json"

    // Replaces the timeline with the file's; false (and an error in the log) when it can't be used.
    bool Load(std::string_view path);
    // Reads a script's text; throws JsonError naming `source`, the line and the field.
    static std::vector<InputEvent> Parse(std::string_view text, std::string_view source);

    const std::vector<InputEvent>& events() const { return events_; }
    // Takes a timeline in time order (events of equal time keep their order) from its start.
    void SetEvents(std::vector<InputEvent> events);
    // Starts the timeline over from now.
    void Restart();
    bool finished() const { return next_ >= events_.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<InputScript> fields);

private:
    friend class TouchInput;
    // Feeds the events whose time has come.
    void Play();

    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    double startTime_ = 0.0;
};

} // namespace engine
