/*
 * Runs the demo scenes, either live in a window or, with --headless, as one PNG file per scene.
 * Run turns the arguments into a list of scenes and hands it to Play or Photograph, which both
 * make a scene, step and draw it, and let it go before the next. Errors travel as exceptions to
 * Run, which turns them into the exit status: 0 for success, 1 for a failure, 2 for a wrong
 * argument.
 */
#include "Usage.h"
#include "demo/scenes/DemoScene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <process.h>
#include <thread>

namespace {

constexpr int kWidth = 960, kHeight = 540;

/// Where the host's own hidden window shows its frames.
class Window {
public:
    enum Wish {
        kPlayOn,
        kNextScene,
        kQuit
    };

    Window()
    {
        WNDCLASSA kind{};
        kind.lpfnWndProc = DefWindowProcA;
        kind.hCursor = LoadCursor(nullptr, IDC_ARROW);
        kind.lpszClassName = "Demo";
        RegisterClassA(&kind);
        constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        RECT outline{0, 0, kWidth, kHeight};
        // Grows the rectangle by caption and borders, so that the client area, not the whole
        // window, measures 960 by 540.
        AdjustWindowRect(&outline, kStyle, FALSE);
        handle = CreateWindowA(kind.lpszClassName, "Vor channels", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                               outline.right - outline.left, outline.bottom - outline.top, nullptr, nullptr, nullptr,
                               nullptr);
        if (!handle)
            throw std::runtime_error("cannot open a window; try --headless");
    }

    // A copy would destroy the same window a second time.
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() { DestroyWindow(handle); }

    // Presents the frame and then empties the message queue. Space or Escape returns at once and
    // leaves later messages to the next call. Without a device the messages are still handled, so
    // the window keeps responding.
    Wish Show(IDirect3DDevice9* device) const
    {
        if (device)
            device->Present(nullptr, nullptr, handle, nullptr);
        for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); DispatchMessageA(&message))
            if (message.message == WM_KEYDOWN && (message.wParam == VK_SPACE || message.wParam == VK_ESCAPE))
                return message.wParam == VK_SPACE ? kNextScene : kQuit;
        // DefWindowProcA destroys the window when the user closes it, so a handle that is no
        // longer valid means quit.
        return IsWindow(handle) ? kPlayOn : kQuit;
    }

private:
    HWND handle;
};

void Play(std::span<const DemoListing> listings)
{
    using Clock = std::chrono::steady_clock;
    const Window window;
    for (const DemoListing& listing : listings) {
        const auto scene = listing.make(kWidth, kHeight);
        Window::Wish wish = Window::kPlayOn;
        for (int frame = 0; frame < listing.frames && wish == Window::kPlayOn; ++frame) {
            // Taken before the work, so stepping and drawing count towards the frame's time. A
            // late frame is not made up for, because the next one starts from its own now.
            const auto due = Clock::now() + std::chrono::duration<float>(DemoScene::kFrameTime);
            scene->Step();
            scene->Draw();
            wish = window.Show(scene->deviceChannel.GetDevice());
            std::this_thread::sleep_until(due);
        }
        // kNextScene only ends the inner loop, and the next listing follows.
        if (wish == Window::kQuit)
            return;
    }
}

/// Under Wine, as the user's own shell would spell it.
std::string ShownPath(const std::filesystem::path& file)
{
    const auto full = std::filesystem::absolute(file);
    // Only Wine's kernel32 exports this function. Elsewhere the pointer is null and the Windows
    // path is returned.
    const auto toUnix = reinterpret_cast<char*(__cdecl*)(const wchar_t*)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    const char* name = toUnix ? toUnix(full.c_str()) : nullptr;
    if (!name)
        return full.string();
    constexpr std::string_view kRootDrive = "/dosdevices/z:";
    const std::string_view path = name;
    // Drops all up to and including the drive, so "/home/me/.wine/dosdevices/z:/tmp/a.png" becomes
    // "/tmp/a.png". A path without it stays whole.
    const std::size_t drive = path.find(kRootDrive);
    return std::string(drive == path.npos ? path : path.substr(drive + kRootDrive.size()));
}

void Photograph(const DemoListing& listing)
{
    constexpr int kDrawnFrames = 3; // the writer needs them to come up
    std::printf("%-8s ", listing.name);
    const auto scene = listing.make(kWidth, kHeight);
    // Counts down, so that the last three steps, with left at 3, 2 and 1, are the ones drawn.
    for (int left = listing.stillFrame; left > 0; --left) {
        scene->Step();
        if (left <= kDrawnFrames)
            scene->Draw();
        // For a stillFrame of 90 the divisor is 3, which gives 30 dots, at 90, 87 and so on down
        // to 3. It takes a stillFrame of at least 30 to keep the divisor above 0.
        if (left % (listing.stillFrame / 30) == 0)
            std::putchar('.');
    }

    const std::string file = listing.name + std::string(".png");
    // Declared after the scene, so the surface is released before the scene is destroyed.
    ComPtr<IDirect3DSurface9> picture;
    IDirect3DDevice9* device = scene->deviceChannel.GetDevice();
    if (!device || FAILED(device->GetRenderTarget(0, picture.GetAddressOf())) ||
        FAILED(D3DXSaveSurfaceToFileA(file.c_str(), D3DXIFF_PNG, picture.Get(), nullptr, nullptr)))
        throw std::runtime_error("cannot save " + ShownPath(file));
    std::printf(" %s\n", ShownPath(file).c_str());
}

int Run(int argc, char** argv)
{
    bool headless = false;
    std::vector<DemoListing> chosen;
    // Arguments are taken from left to right: scenes keep the order given, one named twice runs
    // twice, and --help or an unknown word ends the program before any scene starts.
    for (const std::string_view argument : std::span(argv + 1, argv + argc)) {
        const auto listing = std::ranges::find(DemoScenes(), argument, &DemoListing::name);
        if (listing != DemoScenes().end()) {
            chosen.push_back(*listing);
        } else if (argument == "--headless") {
            headless = true;
        } else if (argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "There is no %s '%s'.\n\n%s", argument.starts_with('-') ? "option" : "scene",
                         argument.data(), kUsage);
            return 2;
        }
    }
    if (chosen.empty())
        chosen.assign(DemoScenes().begin(), DemoScenes().end());

    // The first scene that throws ends the run, and those after it are not tried.
    try {
        if (headless)
            std::ranges::for_each(chosen, Photograph);
        else
            Play(chosen);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "\ndemo: %s\n", error.what());
        return 1;
    }
}

} // namespace

// Under Wine, a process that has closed its connection to Wine's server and is still alive half a second later is
// killed, and the host system's exit handlers (Mesa's waits for a thread of the lowest priority) can take that long on
// busy cores. Ending the process itself, after the program's own exit handlers, leaves nothing to be cut short.
int main(int argc, char** argv)
{
    // Unbuffered, so each progress dot shows as soon as it is put out.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int status = Run(argc, argv);
    // Runs the exit handlers but returns, so that the next line can end the process with the
    // status.
    _cexit();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    return status; // not reached
}
