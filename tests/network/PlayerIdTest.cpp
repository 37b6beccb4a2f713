#include "host/SavedBlocks.h"
#include "tests/network/NetworkTest.h"
#include "tests/support/LinkSummary.h"

namespace {

constexpr PlayerID kSomebody{0x0500A8C0, 60000};

class PlayerIdChannel : public SceneTest<NetworkScene> {
protected:
    static std::string Details(const Hx4_Channel& channel)
    {
        return dynamic_cast<Vor_StringChannel&>(*channel.GetChild(0)).GetString() +
               (" " + std::to_string(static_cast<int>(LinkedFloats(channel, 1, 1)[0])));
    }

    Vor_RN_PlayerID& id = Add<Vor_RN_PlayerID>();
};

TEST_F(PlayerIdChannel, ShowsItsDetailsAndIgnoresPlayersWhileUnassigned)
{
    EXPECT_EQ(id.GetPlayerID(), UnassignedPlayerID);
    id.SetDetailsOn(1);
    Wire(id, {"", 0});
    id.SetDetailsOn(2);
    EXPECT_EQ(SummarizeLinks(id), "Text address; Value port");
    id.SetPlayerID(kSomebody);
    EXPECT_EQ(Details(id), "192.168.0.5 60000");

    id.SetUnassigned(1);
    EXPECT_EQ(Details(id), "255.255.255.255 65535");
    id.SetPlayerID(kSomebody);
    EXPECT_EQ(id.GetPlayerID(), UnassignedPlayerID);
    EXPECT_STREQ(id.GetChannelName(), "RN_UNASSIGNED_PlayerID");

    id.SetUnassigned(0);
    id.SetDetailsOn(0);
    id.SetPlayerID(kSomebody);
    EXPECT_EQ(id.GetPlayerID(), kSomebody);
    EXPECT_STREQ(id.GetChannelName(), "RN_PlayerID");
    EXPECT_EQ(SummarizeLinks(id), "");
}

TEST_F(PlayerIdChannel, ItsSettingsAndLinksSurviveAReloadButItsPlayerDoesNot)
{
    id.SetDetailsOn(1);
    Wire(id, {"", 0});
    id.SetPlayerID(kSomebody);
    Add<Vor_RN_PlayerID>().SetUnassigned(1);
    Reload();

    auto* loaded = FindChannel<Vor_RN_PlayerID>(&GetProject());
    EXPECT_EQ(loaded->GetPlayerID(), UnassignedPlayerID);
    loaded->SetPlayerID({kLoopback, 7});
    EXPECT_EQ(Details(*loaded), "127.0.0.1 7");
    EXPECT_TRUE(FindChannel<Vor_RN_PlayerID>(&GetProject(), 1)->IsUnassignedPlayerID());
}

TEST_F(PlayerIdChannel, TheBlockOfOlderProjectsHidesTheNewerOnes)
{
    const std::string one("\1\0\0\0", 4), zero(4, '\0');
    Hx4FileSaver saver;
    id.SetUnassigned(1);
    id.SaveChannel(saver);
    std::vector<SavedBlock> blocks = saver.GetBlocks();
    EXPECT_THAT(blocks, testing::ElementsAre(testing::_, SavedBlock{"DON", zero}, SavedBlock{"UPID", one}));

    blocks.push_back({"DETAILSON", one});
    Hx4FileLoader loader(blocks);
    auto& loaded = Add<Vor_RN_PlayerID>();
    EXPECT_TRUE(loaded.LoadChannel(loader, nullptr));
    EXPECT_TRUE(loaded.HasDetailsOn());
    EXPECT_FALSE(loaded.IsUnassignedPlayerID());
}

} // namespace
