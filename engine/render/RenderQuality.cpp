/*
 * Maps quality names and the GL renderer string to a quality level, and a level to the settings it
 * stands for. The functions share no state, and the return after each switch answers for a value
 * outside the enum.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <cctype>

namespace sk {

// The match is exact and case-sensitive: "High" gives nothing.
std::optional<RenderQuality> ParseRenderQuality(std::string_view name) {
    if (name == "low") return RenderQuality::Low;
    if (name == "medium") return RenderQuality::Medium;
    if (name == "high") return RenderQuality::High;
    return std::nullopt;
}

const char* RenderQualityName(RenderQuality q) {
    switch (q) {
        case RenderQuality::Low: return "low";
        case RenderQuality::Medium: return "medium";
        case RenderQuality::High: return "high";
    }
    return "medium";
}

// The search ignores case and finds a part of the string, so "LLVMpipe (256 bits)" gives Medium.
RenderQuality DefaultRenderQuality(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software", "lavapipe"})
        if (lower.find(software) != std::string::npos) return RenderQuality::Medium;
    // An empty string tells nothing about the hardware, so it gets Medium.
    return lower.empty() ? RenderQuality::Medium : RenderQuality::High;
}

ShadowSettings ShadowsFor(RenderQuality q) {
    switch (q) {
        case RenderQuality::Low: return {0, false};
        case RenderQuality::Medium: return {512, false};
        case RenderQuality::High: return {2048, true};
    }
    return {};
}

float ResolutionScaleFor(RenderQuality q) {
    switch (q) {
        case RenderQuality::Low: return 0.6f;
        case RenderQuality::Medium: return 0.6f;
        case RenderQuality::High: return 1.0f;
    }
    return 1.0f;
}

float EffectDensityFor(RenderQuality q) {
    switch (q) {
        case RenderQuality::Low: return 0.35f;
        case RenderQuality::Medium: return 0.6f;
        case RenderQuality::High: return 1.0f;
    }
    return 1.0f;
}

}  // namespace sk
