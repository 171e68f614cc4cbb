#pragma once
// A web request of the current world: text or bytes by GET (or POST), delivered between frames.
// Await it in a routine (co_await request->Wait()) or give Send a callback. A reply with an
// error status is a ProtocolError (with the status line); no reply at all is a
// ConnectionError (with the reason). Pictures decode into textures and sprites.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Enums.h"
#include "engine/core/Routine.h"
#include "engine/web/WebTransport.h"

namespace engine {

class Texture;
class Sprite;

TR_ENUM(WebResult, int, InProgress = 0, Success, ConnectionError, ProtocolError,
        DataProcessingError)

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(
        std::string url, std::string body,
        std::string contentType = "application/x-www-form-urlencoded");

    WebRequestParams params;

    // Sends through the current world's transport; the callback runs between frames.
    std::shared_ptr<WebRequest> Send(std::function<void(WebRequest&)> onDone = {});
    detail::WaitAwaiter Wait();

    bool IsDone() const { return result_ != WebResult::InProgress; }
    WebResult Result() const { return result_; }
    long ResponseCode() const { return status_; }
    const std::string& Text() const { return body_; }
    const std::string& Bytes() const { return body_; }
    const std::string& Error() const { return error_; }
    const std::string& Url() const { return params.url; }

    // The body as a picture (PNG, JPEG, ...), row 0 at the bottom; none if it is not one.
    std::shared_ptr<Texture> GetTexture();
    // The whole picture, pivot at the lower left, 100 pixels per unit.
    std::shared_ptr<Sprite> GetSprite();

    // Called on the main thread by the world's web system.
    void Complete(WebResponse response);
    std::function<void(WebRequest&)> onDone;

private:
    WebResult result_ = WebResult::InProgress;
    long status_ = 0;
    std::string body_;
    std::string error_;
    std::shared_ptr<Texture> texture_;
    bool decoded_ = false;
};

// Pictures from bytes.
class ImageDecoder {
public:
    static std::shared_ptr<Texture> Decode(const std::string& bytes, std::string& error);
    static std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture> texture);
};

}  // namespace engine
