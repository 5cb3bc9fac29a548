#pragma once
// Mixer groups with exposed volume parameters in decibels (0 dB full, -80 dB silent). Sounds
// are routed through one group; its gain multiplies their volume, also while they play.
// Plain logic with no SDL in it; AudioDevice applies the gains to its channels.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class AudioMixer {
public:
    static constexpr float SILENT_DB = -80.0f;
    static constexpr const char* MASTER_GROUP = "Master";
    static constexpr const char* MASTER_VOLUME = "MasterVolume";

    /// Linear gain of a level in decibels: 10^(dB/20); -80 dB and below give exactly 0.
    static float DbToGain(float decibels);

    /// Starts with the group "Master" exposing "MasterVolume" at 0 dB.
    AudioMixer();

    /// Adds (or re-exposes) a group whose volume is the parameter `parameter`, at 0 dB.
    void AddGroup(std::string group, std::string parameter);
    /// Sets an exposed parameter; false (logged as a warning) when no group exposes it.
    bool SetFloat(std::string_view parameter, float decibels);
    /// Reads an exposed parameter; false when there is none.
    bool GetFloat(std::string_view parameter, float& decibels) const;
    /// Gain of a group; unknown groups play at full gain.
    float GroupGain(std::string_view group) const;

    /// Called after every successful SetFloat (the device re-applies channel volumes).
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    struct Group {
        std::string parameter;
        float decibels = 0.0f;
    };
    std::map<std::string, Group, std::less<>> groups_;
    std::function<void()> onChange_;
};

}  // namespace platform
