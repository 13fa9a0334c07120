//------------------------------------------------------------------------------
//  The live map's effect service over the visual-effects server: effects
//  started by name and kept by handle until removed.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "framework/vfx/effect.h"
#include "framework/vfx/vfxserver.h"
#include "game/services/hvvfxeffects.h"
#include "support/kernelfixture.h"

class HvVfxEffectsTest : public TestSupport::KernelFixture
{
};

TEST_F(HvVfxEffectsTest, StartsByNameKeepsByHandleAndSkipsUnknownNames)
{
    // A title row and one data row: unit_heal with the file fx/heal and a Timeout of 2, which the
    // times further down rely on.
    this->Write("fx.xml",
                "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"fx\"><Table>"
                "<Row><Cell><Data ss:Type=\"String\">Name</Data></Cell><Cell><Data ss:Type=\"String\">File</Data></Cell>"
                "<Cell><Data ss:Type=\"String\">Timeout</Data></Cell></Row>"
                "<Row><Cell><Data ss:Type=\"String\">unit_heal</Data></Cell><Cell><Data ss:Type=\"String\">fx/heal</Data>"
                "</Cell><Cell><Data ss:Type=\"String\">2</Data></Cell></Row>"
                "</Table></Worksheet></Workbook>\n");
    HvVfxEffects effects;
    ASSERT_TRUE(HvEffectServices::HasInstance());
    EXPECT_EQ(0, effects.StartEffect("unit_heal", matrix44())) << "no effects server yet";

    Ptr<VFX::VfxServer> server = VFX::VfxServer::Create();
    server->Open();
    ASSERT_TRUE(server->OpenEffectBank("tst:fx.xml"));
    EXPECT_EQ(0, effects.StartEffect("nothing", matrix44())) << "a name the table lacks starts nothing";
    int heal = effects.StartEffect("unit_heal", matrix44());
    EXPECT_NE(0, heal);
    ASSERT_EQ(1, server->GetNumEffects());
    // This pointer keeps the effect alive after the server has dropped it, so its state can still
    // be asked after the removal.
    Ptr<VFX::Effect> started = server->GetEffectAt(0);
    EXPECT_TRUE(started->IsPlaying());
    effects.RemoveEffect(heal);
    EXPECT_TRUE(started->IsFinished());
    EXPECT_EQ(0, server->GetNumEffects());
    EXPECT_EQ(0, effects.GetNumKept());
    // The handle is already gone, so this second removal has nothing left to end and must simply
    // return.
    effects.RemoveEffect(heal);

    // an effect that ended by its duration is forgotten at the next start
    server->SetTime(0.0);
    effects.StartEffect("unit_heal", matrix44());
    // 3.0 lies past the Timeout of 2 for the effect started at 0.0, so that one has ended before
    // the next start.
    server->SetTime(3.0);
    server->EndScene();
    effects.StartEffect("unit_heal", matrix44());
    // Two starts leave one kept effect, because the second start forgot the ended one; without
    // that the count would be 2.
    EXPECT_EQ(1, effects.GetNumKept());
    // The server closes while effects still keeps a handle; effects, declared first, is also
    // destroyed after the server pointer.
    server->Close();
}
