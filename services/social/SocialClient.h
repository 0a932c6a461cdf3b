#pragma once
// What the game needs of a social network: initialization, login with read permissions, graph
// requests (a name, a square profile picture) and sharing a link. Results come back through
// callbacks on the frame loop. The world may provide a real client (World::Provide<SocialClient>);
// otherwise the offline local profile of the menu scene serves.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Picture.h"

namespace sk {
class World;
}

namespace skarvel {

struct SocialGraphResult {
    std::string error;                          // empty when the request succeeded
    std::map<std::string, std::string> result;  // the answer's fields ("name")
    std::optional<sk::Picture> texture;         // picture requests only
};

struct SocialShareResult {
    bool cancelled = false;
    std::string error;
    std::string postId;
};

class SocialClient {
public:
    virtual ~SocialClient() = default;

    // `initComplete` runs once initialized; `hideGame(shown)` when the client covers the game
    // (shown false) and gives it back (shown true). Either may be empty.
    virtual void Init(std::function<void()> initComplete, std::function<void(bool shown)> hideGame) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    // `done(loggedIn)` once the player has answered.
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(bool loggedIn)> done) = 0;
    // A GET request on the graph.
    virtual void GraphRequest(const std::string& path, std::function<void(const SocialGraphResult&)> done) = 0;
    virtual void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                           const std::string& pictureUrl, std::function<void(const SocialShareResult&)> done) = 0;
};

// The world's social client: the one it provides, else the first offline profile found, else null.
SocialClient* SocialClientOf(const sk::World& world);

}  // namespace skarvel
