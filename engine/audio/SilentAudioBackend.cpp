/*
 * Tracks sounding voices in two maps and appends events to a log, without producing audio. A main
 * voice is keyed by its VoiceId; a one-shot has its own ShotId and remembers the voice it came
 * from, so Stop and SetVolume on a voice also reach its one-shots. No entry expires with time: it
 * stays until a stop call removes it or a new play under the same id replaces it.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace sk {

void SilentAudioBackend::Play(VoiceId voice, const std::string& label, const std::shared_ptr<const AudioClip>& clip,
                              float volume, float pitch, bool loop) {
    // A second Play on the same voice overwrites the entry, which also clears its paused flag.
    voices_[voice] = Voice{label, clip->name(), volume, pitch, loop, false};
    log_.push_back({Event::Play, label, clip->name(), volume, 1.0f});
}

void SilentAudioBackend::PlayOneShot(VoiceId voice, ShotId shot, const std::string& label,
                                     const std::shared_ptr<const AudioClip>& clip, float volume, float volumeScale,
                                     float) {
    shots_[shot] = Shot{voice, label, clip->name(), volume, volumeScale, false};
    log_.push_back({Event::OneShot, label, clip->name(), volume, volumeScale});
}

void SilentAudioBackend::Stop(VoiceId voice) {
    std::string label;
    if (auto it = voices_.find(voice); it != voices_.end()) label = it->second.label, voices_.erase(it);
    // Erasing yields the next iterator, so the loop advances by itself only when nothing was
    // erased.
    for (auto it = shots_.begin(); it != shots_.end();)
        if (it->second.voice == voice) label = it->second.label, it = shots_.erase(it);
        else ++it;
    // One Stop entry covers the main voice and all its one-shots; a voice with nothing sounding
    // logs nothing.
    if (!label.empty()) log_.push_back({Event::Stop, label, "", 0.0f, 1.0f});
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    // Repeating the current state adds no second Pause or Resume to the log.
    if (it == voices_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    log_.push_back({paused ? Event::Pause : Event::Resume, it->second.label, it->second.clip, it->second.volume, 1.0f});
}

void SilentAudioBackend::SetShotPaused(ShotId shot, bool paused) {
    if (auto it = shots_.find(shot); it != shots_.end()) it->second.paused = paused;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
    for (auto& [id, s] : shots_)
        if (s.voice == voice) s.volume = volume;
}

const SilentAudioBackend::Voice* SilentAudioBackend::VoiceOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const SilentAudioBackend::Voice* SilentAudioBackend::VoiceNamed(const std::string& label) const {
    // The map is ordered by VoiceId, so among equal labels the lowest id wins.
    for (auto& [id, v] : voices_)
        if (v.label == label) return &v;
    return nullptr;
}

std::vector<SilentAudioBackend::LogEntry> SilentAudioBackend::OneShotsOf(const std::string& label) const {
    std::vector<LogEntry> out;
    for (const LogEntry& e : log_)
        if (e.event == Event::OneShot && e.label == label) out.push_back(e);
    return out;
}

}  // namespace sk
