//------------------------------------------------------------------------------
//  debugtexttrackbar.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/debugtexttrackbar.h"
#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/mathlib/rectangle.h"
#include "engine/util/zstream.h"
#include "framework/sequencer/sequencermanager.h"

// Keeps one text taken from the sequence's attributes and queues it again for drawing on each
// playing frame and each editor frame, both through Draw. The text is all the state there is, so a
// stop has nothing to clean up here, and an abort simply runs the stop path before the base
// class's own.
FoundationImplementClass(Sequencer::DebugTextTrackBar, Sequencer::TrackBar)

namespace Sequencer
{
bool
DebugTextTrackBar::ParseAttribute(zStream& stream, const zString& attrName)
{
    if (attrName == "debugtext")
    {
        this->text = stream.GetString("value");
        // The C++ literal "\\n" is two characters, a backslash and an n, which is how a line break
        // is written in the attribute. A value of a, backslash, n, b thus becomes a, line break,
        // b.
        this->text.Replace("\\n", "\n");
    }
    return true;
}

bool
DebugTextTrackBar::ParseAttributes(zStream& stream)
{
    // the sequence's transform is applied by whoever places things, never kept as parent
    return this->ParseAttributeList(stream, true);
}

void
DebugTextTrackBar::Draw() const
{
    // Both servers are tested before Instance() is called on either. With one of them absent, or
    // with no debug font below, the frame passes without text and without a message.
    if (!zGfxServer2::HasInstance() || !Managers::SequencerManager::HasInstance())
    {
        return;
    }
    zFont2* font = Managers::SequencerManager::Instance()->GetDebugTextFont();
    if (0 == font)
    {
        return;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->SetFont(font);
    gfx->DrawText(this->text, vector4(1.0f, 0.5f, 0.0f, 1.0f), rectangle(vector2(0.0f, 0.02f), vector2(1.0f, 0.2f)),
                  zFont2::Left, false);
}

void
DebugTextTrackBar::OnFrame(float)
{
    this->Draw();
}

void
DebugTextTrackBar::OnEditorFrame(float)
{
    this->Draw();
}

void
DebugTextTrackBar::OnAbort()
{
    this->OnStop();
    TrackBar::OnAbort();
}
} // namespace Sequencer
