/*
 * Posts a 16 MB and a 1 MB form to a local listener and compares the cost per byte, which stays
 * equal as long as the time grows in proportion to the body.
 */
#include "bench/Benchmark.h"
#include "demo/Scene.h"
#include "host/engine/ImageTexture.h"
#include "tests/support/HttpListener.h"
#include "tests/support/ImportHook.h"
#include "utility/post/SendPostData.h"

#include <stdexcept>

namespace {

constexpr std::size_t kMegabyte = 1 << 20;

/// A form whose body is a quarter text and three quarters image.
struct Form {
    Form(Scene& scene, std::size_t bodySize) : post(scene.Add(kIdOf<Vor_SendPostData>)), code(scene.Float())
    {
        auto& image = scene.Add<ImageTexture>();
        image.SetImage(std::vector<BYTE>(bodySize / 4));
        // Text and image get equally many bytes, 262,144 each for 1 MB; the image fills three
        // quarters because each of its bytes takes three characters in the body.
        const std::string text(bodySize / 4, 'x');
        scene.Wire(post, {"bench.invalid", "/", "bench", text.c_str(), &image, 0, &code, ""});
    }

    void SendTo(HttpListener& server)
    {
        // Taking the requests also empties the listener, so the next run can again expect exactly
        // one.
        post.CallChannel();
        if (code.GetFloat() != 0 || server.TakeRequests().size() != 1)
            throw std::runtime_error("the form did not arrive");
    }

    Hx4_Channel& post;
    Vor_FloatChannel& code;
};

void WINAPI StayAwake(DWORD) {}

const Benchmark kScaling("form: a posted byte among 16 MB against among 1 MB", 1.5, [] {
    Scene scene;
    HttpListener server;
    // The pauses between the chunks would drown every other cost.
    const ImportHook noPauses("Vor_SendPostData.dll", "kernel32.dll", "Sleep", &Sleep, &StayAwake);
    Form large(scene, 16 * kMegabyte), small(scene, kMegabyte);
    const Costs costs = Compare([&] { large.SendTo(server); }, [&] { small.SendTo(server); });
    return Costs{costs.measured / (16 * kMegabyte), costs.reference / kMegabyte};
});

} // namespace
