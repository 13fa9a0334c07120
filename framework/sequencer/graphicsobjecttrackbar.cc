//------------------------------------------------------------------------------
//  graphicsobjecttrackbar.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/graphicsobjecttrackbar.h"
#include "engine/util/zstream.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/sequencer/xmlattrparser.h"
#include "framework/util/gfxlevel.h"

// Owns one graphics entity that is made during the parse and afterwards just shown, moved and
// hidden. ParseAttributes places it for frame 0 and hides it, OnStart shows it, OnFrame moves it,
// OnStop hides it, and Discard takes it out of the level and drops it. A bar without a resource
// name has no entity, so the later methods test for one first.
FoundationImplementClass(Sequencer::GraphicsObjectTrackBar, Sequencer::TrackBar)

namespace Sequencer
{
GraphicsObjectTrackBar::GraphicsObjectTrackBar() :
    scale(vector3(1.0f, 1.0f, 1.0f)),
    firstUpdateDone(false),
    forceVisible(false)
{
}

GraphicsObjectTrackBar::~GraphicsObjectTrackBar()
{
}

bool
GraphicsObjectTrackBar::ParseAttribute(zStream& stream, const zString& attrName)
{
    if (attrName == "graphicsname")
    {
        this->graphicsName = stream.GetString("value");
    }
    else if (attrName == "graphicstrans")
    {
        return XmlAttrParser::ParseAnimatedTransform(stream, this->translation, this->rotation, this->scale);
    }
    else if (attrName == "forceVisible")
    {
        this->forceVisible = stream.GetBool("value");
    }
    return true;
}

bool
GraphicsObjectTrackBar::ParseAttributes(zStream& stream)
{
    // A failed attribute list ends the parse before an entity exists, so nothing is left in the
    // level.
    if (!this->ParseAttributeList(stream, true))
    {
        return false;
    }
    if (this->graphicsName.IsValid())
    {
        this->graphicsEntity = Graphics::Entity::Create();
        this->graphicsEntity->SetResourceName(this->graphicsName);
        this->graphicsEntity->SetAlwaysVisible(this->forceVisible);
        matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, 0.0f, true);
        // The order of the factors matters, since matrix products do not commute: the local
        // placement lies within the parent's space, and that within the sequence's. The other two
        // places that move the entity use the same order.
        this->graphicsEntity->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
        // Without a level the entity is still made and kept, but not attached.
        if (Graphics::Level* level = Util::GfxLevel::Get())
        {
            level->AttachEntity(this->graphicsEntity);
        }
        this->graphicsEntity->SetVisible(false);
    }
    this->firstUpdateDone = false;
    return true;
}

void
GraphicsObjectTrackBar::OnSequencerTransform()
{
    // A running bar is skipped because OnFrame reads the sequence's transform anew each time;
    // writing the frame-0 placement here would throw the object back to its starting point.
    if (this->graphicsEntity.isvalid() && !this->isActive)
    {
        matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, 0.0f, true);
        this->graphicsEntity->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
    }
}

void
GraphicsObjectTrackBar::OnStart()
{
    if (this->graphicsEntity.isvalid())
    {
        // Time is reset on each start, so a bar played a second time does not carry on from the
        // entity time of its last run.
        this->graphicsEntity->ResetTime();
        this->graphicsEntity->SetVisible(true);
    }
    TrackBar::OnStart();
}

void
GraphicsObjectTrackBar::OnFrame(float frame)
{
    matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, frame,
                                                this->UsesCurves(this->firstUpdateDone));
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
    }
    this->firstUpdateDone = true;
}

void
GraphicsObjectTrackBar::OnStop()
{
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetVisible(false);
    }
    TrackBar::OnStop();
}

void
GraphicsObjectTrackBar::OnAbort()
{
    this->OnStop();
    TrackBar::OnAbort();
}

void
GraphicsObjectTrackBar::Discard()
{
    if (this->graphicsEntity.isvalid())
    {
        // The entity leaves the level only if it is active, and the level is looked up again
        // because it may be gone by now. In either case the reference is dropped below, after
        // which start, frame and stop find no entity and skip it.
        if (this->graphicsEntity->IsActive())
        {
            if (Graphics::Level* level = Util::GfxLevel::Get())
            {
                level->RemoveEntity(this->graphicsEntity);
            }
        }
        this->graphicsEntity = 0;
    }
    TrackBar::Discard();
}
} // namespace Sequencer
