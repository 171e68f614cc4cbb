#pragma once
// The game's view of a web request for an image: LoadSprite starts one and waits for it. The
// web layer installs the factory that makes real requests; until one is installed (and in tests
// that install their own) every request fails with a clear error.
#include <functional>
#include <memory>
#include <string>

#include "core/PerWorld.h"

namespace engine {
class Texture;
}

namespace game {

struct ImageResponse {
    bool networkError = false;  // no answer at all (refused, timed out, unknown host)
    long status = 0;            // the answer's status code; 400 and above is a server error
    std::string error;          // why it failed
    std::shared_ptr<engine::Texture> texture;  // the decoded image; none when it was no image
};

class ImageRequest {
public:
    virtual ~ImageRequest() = default;
    // Polled once a frame by the routine that waits for it.
    virtual bool IsDone() const = 0;
    virtual const ImageResponse& Response() const = 0;
};

using ImageRequestFactory = std::function<std::unique_ptr<ImageRequest>(const std::string& url)>;

// The current world's way to request images.
inline PerWorld<ImageRequestFactory> imageRequestFactory;

}  // namespace game
