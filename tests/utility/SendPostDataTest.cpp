#include "utility/post/SendPostData.h"

#include "host/engine/ImageTexture.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/support/HttpListener.h"
#include "tests/support/LinkSummary.h"
#include "tests/support/SceneTest.h"
#include "tests/utility/WinInetSpy.h"

#include <array>
#include <numeric>

using namespace testing;

namespace {

using Position = Vor_SendPostData::Position;
using enum Vor_SendPostData::Position;

/// What a server makes of a body: names and values by turns.
std::vector<std::string> DecodeForm(const std::string& body)
{
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '&' || body[i] == '=') {
            pieces.emplace_back();
        } else if (body[i] == '%') {
            pieces.back() += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            pieces.back() += body[i] == '+' ? ' ' : body[i];
        }
    }
    return pieces;
}

class SendPostDataTest : public SceneTest<> {
protected:
    SendPostDataTest()
    {
        Wire(post, {"harbour.invalid", "/log/add.php", "Pilot 2", NoLink{}, NoLink{}, &progress, &code, &errorText});
    }

    ~SendPostDataTest() override { EXPECT_EQ(spy.OpenHandles(), 0u); }

    Vor_StringChannel& AddVariable(const char* name, const char* text)
    {
        Vor_StringChannel& variable = Text(text);
        variable.SetChannelName(name);
        Connect(post, kVariables, &variable);
        return variable;
    }

    void SetImage(const char* name, std::vector<BYTE> bytes)
    {
        auto& image = Add<ImageTexture>();
        image.SetChannelName(name);
        image.SetImage(std::move(bytes));
        Connect(post, kImage, &image);
    }

    void SetBodySize(std::size_t size)
    {
        Project::Disconnect(post, kVariables);
        AddVariable("a", std::string(size - 2, 'x').c_str());
    }

    /// Evaluates the channel, and gives its error code and text.
    std::pair<float, std::string> Evaluate()
    {
        post.CallChannel();
        return {code.GetFloat(), errorText.GetString()};
    }

    /// Evaluates the channel, expects a success, and gives what the server got.
    HttpRequest Post()
    {
        EXPECT_THAT(Evaluate(), Pair(0, ""));
        const auto requests = server->TakeRequests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.at(0);
    }

    std::optional<HttpListener> server{std::in_place};
    WinInetSpy spy;
    Vor_FloatChannel& post = static_cast<Vor_FloatChannel&>(Add(kIdOf<Vor_SendPostData>));
    Vor_FloatChannel& progress = Float(7);
    Vor_FloatChannel& code = Float(7);
    Vor_StringChannel& errorText = Text("stale");
};

TEST_F(SendPostDataTest, DescribesItself)
{
    const ChannelType type = post.GetChannelType();
    EXPECT_STREQ(post.GetChannelName(), "SendPostData");
    EXPECT_EQ(type.typeGuid, MakeGuid("8CD823FE-F189-49A3-9B73-DA12207ADADF"));
    EXPECT_EQ(type.baseTypeGuid, kIdOf<Vor_FloatChannel>.guid);
    EXPECT_THAT((std::array{type.category, type.usesDevice}), ElementsAre(1, 0));
    EXPECT_EQ(SummarizeLinks(post), "Text Host; Text Script; Text User agent; list of Text Variable; "
                                    "Texture Image Texture; Value Progress; Value Error Code; Text Error Text");
}

TEST_F(SendPostDataTest, PostsItsFieldsToTheScript)
{
    AddVariable("a", "1");
    AddVariable("unset", nullptr);
    AddVariable("b c", "AZaz09*-._ ~@[`{/:+\xE9");
    SetImage("img", {0x0A, 0xFF, 'A'});

    const HttpRequest request = Post();
    EXPECT_THAT(request.head, AllOf(StartsWith("POST http://harbour.invalid:80/log/add.php HTTP/1.1\r\n"),
                                    HasSubstr("\r\nUser-Agent: Pilot 2\r\n"), HasSubstr("\r\nContent-Length: 67\r\n"),
                                    HasSubstr("\r\nContent-Type: application/x-www-form-urlencoded\r\n")));
    EXPECT_EQ(request.body, "a=1&unset=&b+c=AZaz09*-._+%7E%40%5B%60%7B%2F%3A%2B%E9&img=%0A%FF%41");
    EXPECT_EQ(progress.GetFloat(), 1);
    EXPECT_EQ(post.GetFloat(), 67);
}

TEST_F(SendPostDataTest, EveryByteArrivesAsItWasLinked)
{
    std::vector<BYTE> image(25600); // every value a hundred times, which takes many writes
    std::iota(image.begin(), image.end(), BYTE{0});
    const std::string everyCharacter(image.begin() + 1, image.begin() + 256);
    AddVariable("a b&c=d%41\xFC", "1 + 1 = 2 & 100%25 \xE5\xE4\xF6");
    AddVariable(everyCharacter.c_str(), everyCharacter.c_str());
    SetImage("my image=&", image);

    EXPECT_THAT(DecodeForm(Post().body),
                ElementsAre("a b&c=d%41\xFC", "1 + 1 = 2 & 100%25 \xE5\xE4\xF6", everyCharacter, everyCharacter,
                            "my image=&", std::string(image.begin(), image.end())));
    EXPECT_EQ(progress.GetFloat(), 1);
}

TEST_F(SendPostDataTest, SeparatesFieldsByTheirPlace)
{
    EXPECT_EQ(Post().body, "");
    EXPECT_EQ(progress.GetFloat(), 1);

    SetImage("img", {});
    EXPECT_EQ(Post().body, "img=");

    Vor_StringChannel& first = AddVariable("a", "1");
    AddVariable("b", "2");
    GetProject().Destroy(first);
    EXPECT_EQ(Post().body, "&b=2&img=");
}

TEST_F(SendPostDataTest, SendsTheBodyInChunksAndShowsEach)
{
    const struct {
        std::size_t size;
        std::vector<std::string> steps;
        std::vector<float> progress; // before each write
    } kCases[] = {
        {4096, {"write 4096"}, {0}},
        {4097, {"write 4096", "sleep 1", "write 1"}, {0, 0.999756f}},
        {8193, {"write 4096", "sleep 1", "write 4096", "sleep 1", "write 1"}, {0, 0.499939f, 0.999878f}},
    };
    for (const auto& expected : kCases) {
        std::vector<float> shown;
        spy.beforeWrite = [&] { shown.push_back(progress.GetFloat()); };
        SetBodySize(expected.size);
        EXPECT_EQ(Post().body.size(), expected.size);
        EXPECT_EQ(progress.GetFloat(), 1);

        std::vector<std::string> steps = {"session", "connection", "request", "header"};
        steps.insert(steps.end(), expected.steps.begin(), expected.steps.end());
        steps.insert(steps.end(), {"sleep 25", "end", "status", "close request", "close connection", "close session"});
        EXPECT_EQ(spy.TakeSteps(), steps);
        EXPECT_THAT(shown, Pointwise(FloatNear(1e-6f), expected.progress));
    }
}

TEST_F(SendPostDataTest, NamesTheFirstInputThatIsMissing)
{
    const struct {
        Position position;
        const char* unset;
        const char* unlinked;
    } kCases[] = {
        {kUserAgent, "No User Agent text set", "No User Agent Text Channel linked"},
        {kScript, "No Script text set", "No Script Text Channel linked"},
        {kHost, "No Host text set", "No Host Text Channel linked"},
    };
    for (const auto& input : kCases) {
        Connect(post, input.position, &Text(nullptr));
        EXPECT_THAT(Evaluate(), Pair(1, input.unset));
        Project::Disconnect(post, input.position);
        EXPECT_THAT(Evaluate(), Pair(1, input.unlinked));
    }
    EXPECT_THAT(spy.TakeSteps(), IsEmpty());
}

TEST_F(SendPostDataTest, RefusesControlCharactersInTheTextsThatWinInetSendsAsTheyStand)
{
    const char* const kUsual[] = {"harbour.invalid", "/log/add.php", "Pilot 2"};
    const struct {
        Position position;
        const char* text;
        const char* complaint;
    } kCases[] = {
        {kUserAgent, "Pilot\r\nX-Injected: agent", "Control character in User Agent text"},
        {kUserAgent, "Pilot\rX-Injected: agent", "Control character in User Agent text"},
        {kUserAgent, "Pilot\nX-Injected: agent", "Control character in User Agent text"},
        {kUserAgent, "Pilot\x7F", "Control character in User Agent text"},
        {kScript, "/log/add.php HTTP/1.1\r\nX-Injected: script\r\nX:", "Control character in Script text"},
        {kScript, "/log\x01/add.php", "Control character in Script text"},
        {kHost,
         "harbour.invalid\r\nContent-Length: 0\r\n\r\nGET /smuggled HTTP/1.1\r\nX:", "Control character in Host text"},
        {kHost, "harbour\t.invalid", "Control character in Host text"},
        {kHost, "harbour.invalid\x1F", "Control character in Host text"},
    };
    AddVariable("a", "1");
    for (const auto& input : kCases) {
        SCOPED_TRACE(input.text);
        Connect(post, input.position, &Text(input.text));
        EXPECT_THAT(Evaluate(), Pair(1, input.complaint));
        EXPECT_THAT(spy.TakeSteps(), IsEmpty());
        EXPECT_THAT(server->TakeRequests(), IsEmpty());
        Connect(post, input.position, &Text(kUsual[input.position]));
    }

    // Spaces and bytes above 127 are WinINet's to deal with. It escapes a space in the path.
    Connect(post, kScript, &Text("/log/add page.php?\xE9"));
    Connect(post, kUserAgent, &Text("Pilot \xE9 \xFF"));
    const HttpRequest request = Post();
    EXPECT_THAT(request.head, AllOf(StartsWith("POST http://harbour.invalid:80/log/add%20page.php?\xE9 HTTP/1.1\r\n"),
                                    HasSubstr("\r\nUser-Agent: Pilot \xE9 \xFF\r\n")));
    EXPECT_EQ(request.body, "a=1");
}

// WinINet would take the rest of such a text as part of the address, and a proxy would be asked for another place.
TEST_F(SendPostDataTest, TakesAHostNameOrAddressWithAPortAndRefusesAnyOtherHostText)
{
    AddVariable("a", "1");
    for (const char* text : {"harbour.invalid/log/add.php?x=", "skipper:secret@harbour.invalid", "harbour.invalid#x",
                             "http://harbour.invalid", "harbour.invalid:0", "harbour.invalid:65536", "harbour.invalid:",
                             "harbour.invalid:80:80", "harbour.invalid:+80", "harbour..invalid", ".harbour.invalid",
                             "harbour .invalid", "%68arbour.invalid", "[::1", "[harbour]", "[::1]x", ""}) {
        SCOPED_TRACE(text);
        Connect(post, kHost, &Text(text));
        EXPECT_THAT(Evaluate(), Pair(1, "Host text is not a host name or address"));
        EXPECT_THAT(spy.TakeSteps(), IsEmpty());
        EXPECT_THAT(server->TakeRequests(), IsEmpty());
    }

    const struct {
        const char* host;
        const char* requestLine;
    } kAccepted[] = {
        {"Harbour-2.invalid", "POST http://Harbour-2.invalid:80/log/add.php HTTP/1.1\r\n"},
        {"harbour.invalid:8080", "POST http://harbour.invalid:8080/log/add.php HTTP/1.1\r\n"},
        {"192.0.2.7", "POST http://192.0.2.7:80/log/add.php HTTP/1.1\r\n"},
        {"[2001:db8::7]:65535", "POST http://[2001:db8::7]:65535/log/add.php HTTP/1.1\r\n"},
    };
    for (const auto& accepted : kAccepted) {
        SCOPED_TRACE(accepted.host);
        Connect(post, kHost, &Text(accepted.host));
        EXPECT_THAT(Post().head, StartsWith(accepted.requestLine));
    }
}

// Brackets hold an IPv6 address as the system reads one, all of the text between them, with or without a port.
TEST_F(SendPostDataTest, TakesInBracketsOnlyAWholeIpv6Address)
{
    AddVariable("a", "1");
    for (const char* address : {"",
                                ":",
                                "::::",
                                ":::",
                                "1.2.3.4:",
                                "1.2.3.4",
                                "beef",
                                "::1 x",
                                "::1x",
                                "::1:",
                                ":1::",
                                "1::2::3",
                                "12345::",
                                "1:2:3:4:5:6:7:8:9",
                                "1:2:3:4:5:6:7:8::",
                                "::1.2.3",
                                "::1.2.3.256",
                                "::1.2.3.4.5",
                                "::1.2.3.4:5",
                                "fe80::1%1",
                                "fe80::1%251",
                                "[::1]",
                                "::1]:80[::1"}) {
        for (const char* port : {"", ":8080"}) {
            const std::string text = "[" + std::string(address) + "]" + port;
            SCOPED_TRACE(text);
            Connect(post, kHost, &Text(text.c_str()));
            EXPECT_THAT(Evaluate(), Pair(1, "Host text is not a host name or address"));
            EXPECT_THAT(spy.TakeSteps(), IsEmpty());
        }
    }
    EXPECT_THAT(server->TakeRequests(), IsEmpty());

    for (const char* address : {"::", "::1", "2001:DB8::7", "1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7::", "::ffff:192.0.2.7",
                                "1:2:3:4:5:6:192.0.2.7", "fe80:0:0:0:0:0:0:ab"}) {
        for (const auto& [port, shown] : {std::pair("", ":80"), std::pair(":8080", ":8080")}) {
            const std::string host = "[" + std::string(address) + "]";
            SCOPED_TRACE(host + port);
            Connect(post, kHost, &Text((host + port).c_str()));
            EXPECT_THAT(Post().head, StartsWith("POST http://" + host + shown + "/log/add.php HTTP/1.1\r\n"));
        }
    }
}

TEST_F(SendPostDataTest, OfItsOutputsNeedsOnlyTheErrorText)
{
    AddVariable("a", "1");
    Project::Disconnect(post, kErrorText);
    EXPECT_THAT(Evaluate(), Pair(-1, "stale"));
    EXPECT_THAT(spy.TakeSteps(), IsEmpty());

    Connect(post, kErrorText, &errorText);
    Project::Disconnect(post, kProgress);
    Project::Disconnect(post, kErrorCode);
    post.CallChannel();
    EXPECT_THAT(server->TakeRequests(), ElementsAre(Field(&HttpRequest::body, "a=1")));
}

TEST_F(SendPostDataTest, AnyAnswerBut200IsAFailure)
{
    AddVariable("a", "1");
    const std::string complaint = "No HTTP 200 OK response received. Response from server = ";
    server->AnswerWith(404);
    EXPECT_THAT(Evaluate(), Pair(1, complaint + "404"));
    EXPECT_EQ(post.GetFloat(), 3);
    server->AnswerWith(201);
    EXPECT_THAT(Evaluate(), Pair(1, complaint + "201"));
    server->AnswerWith(200);
    EXPECT_THAT(Evaluate(), Pair(0, ""));
    spy.Fail("status", ERROR_HTTP_HEADER_NOT_FOUND);
    EXPECT_THAT(Evaluate(), Pair(1, complaint));
}

TEST_F(SendPostDataTest, ARefusedConnectionGivesItsErrorNumber)
{
    AddVariable("a", "1");
    Post();
    progress.SetFloat(7);
    server.reset();
    EXPECT_THAT(Evaluate(), Pair(ERROR_INTERNET_CANNOT_CONNECT, "Could not send header."));
    EXPECT_EQ(progress.GetFloat(), 7);
    EXPECT_EQ(post.GetFloat(), 3) << "the count of the last request that got as far as its body";
}

TEST_F(SendPostDataTest, StopsAtTheStepThatFailsAndClosesWhatIsOpen)
{
    const struct {
        const char* step;
        const char* text;
        std::ptrdiff_t handles;
        float bytesSent;
    } kCases[] = {
        {"session", "Could not open session.", 0, 0},      {"connection", "Could not create connection.", 1, 0},
        {"request", "Could not create connection.", 2, 0}, {"header", "Could not send header.", 3, 0},
        {"write 4096", "Could not send data.", 3, 0},      {"write 904", "Could not send data.", 3, 4096},
    };
    SetBodySize(5000);
    for (const auto& failure : kCases) {
        SCOPED_TRACE(failure.step);
        spy.Fail(failure.step, ERROR_INTERNET_TIMEOUT);
        EXPECT_THAT(Evaluate(), Pair(12002, failure.text));
        EXPECT_EQ(post.GetFloat(), failure.bytesSent);
        EXPECT_EQ(spy.OpenHandles(), 0u);
        const auto steps = spy.TakeSteps();
        EXPECT_EQ(steps.end()[-1 - failure.handles], failure.step);
    }
}

TEST_F(SendPostDataTest, AWriteThatFailsWithoutAnErrorNumberGives1)
{
    SetBodySize(5000);
    spy.Fail("write 904", 0);
    EXPECT_THAT(Evaluate(), Pair(1, "Could not send data."));

    spy.longestWrite = 1000;
    EXPECT_THAT(Evaluate(), Pair(1, "Could not send data."));
    EXPECT_EQ(post.GetFloat(), 1000);
    EXPECT_THAT(server->TakeRequests(), IsEmpty());
}

TEST_F(SendPostDataTest, StaysUncompletedWithoutMemoryForTheBody)
{
    SetImage("img", std::vector<BYTE>(1000));
    {
        const heap::Shortage shortage;
        post.CallChannel();
    }
    EXPECT_EQ(code.GetFloat(), -1);
    EXPECT_STREQ(errorText.GetString(), "");
    EXPECT_THAT(spy.TakeSteps(), IsEmpty());
}

TEST_F(SendPostDataTest, KeepsItsLinksButNotItsCountInAProjectFile)
{
    AddVariable("a", "1");
    SetImage("img", {2});
    Post();
    Reload();

    auto* loaded = static_cast<Vor_FloatChannel*>(GetProject().FindChannelByType(kIdOf<Vor_SendPostData>.guid, 0));
    EXPECT_EQ(loaded->GetFloat(), 0);
    loaded->CallChannel();
    EXPECT_THAT(server->TakeRequests(), ElementsAre(Field(&HttpRequest::body, "a=1&img=%02")));
}

} // namespace
