/*
 * Keeps one decibel level per named group and turns it into a linear gain when asked. Levels are
 * written by parameter name but gains are read by group name.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/core/Log.h"

namespace platform {

float AudioMixer::DbToGain(float decibels) {
    // Negated so that NaN, which fails every comparison, also lands here.
    if (!(decibels > SILENT_DB)) {
        return 0.0f;  // NaN included
    }
    // For example, -20 dB gives 0.1 and 0 dB gives 1.
    return std::pow(10.0f, decibels / 20.0f);
}

AudioMixer::AudioMixer() {
    AddGroup(MASTER_GROUP, MASTER_VOLUME);
}

void AudioMixer::AddGroup(std::string group, std::string parameter) {
    // Re-adding a group resets its level to 0 dB without calling onChange_.
    groups_[std::move(group)] = Group{std::move(parameter), 0.0f};
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (auto& [name, group] : groups_) {
        if (group.parameter == parameter) {
            // Stored before the callback, which may read the new gain.
            group.decibels = decibels;
            if (onChange_) {
                onChange_();
            }
            return true;
        }
    }
    LogWarning("Audio mixer has no exposed parameter " + std::string(parameter));
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (const auto& [name, group] : groups_) {
        if (group.parameter == parameter) {
            decibels = group.decibels;
            return true;
        }
    }
    return false;
}

float AudioMixer::GroupGain(std::string_view group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? 1.0f : DbToGain(it->second.decibels);
}

}  // namespace platform
