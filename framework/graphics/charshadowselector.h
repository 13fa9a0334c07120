#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::CharShadowSelector

    Character shadows are expensive, so only the characters nearest to the
    frame's point of interest keep them. Between Begin and End every drawn
    character entity registers (with the entities attached to it); End
    orders them by distance and clears the ShadowVisible flag of every
    character beyond the first maxShadowCasters, and of its attachments.
    Owned by the graphics server, which runs Begin and End each frame.
*/
#include "engine/mathlib/vector3.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"
#include "framework/graphics/entity.h"

namespace Graphics
{
class CharEntity;

class CharShadowSelector : public Foundation::RefCounted
{
    FoundationDeclareClass(CharShadowSelector);
public:
    CharShadowSelector();
    static CharShadowSelector* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// the number of characters that keep their shadows
    void SetMaxShadowCasters(int n) { this->maxShadowCasters = n; }
    int GetMaxShadowCasters() const { return this->maxShadowCasters; }
    /// starts a frame around a reference position
    void Begin(const vector3& pointOfInterest);
    /// registers a character drawn in the last frame; ignored outside a frame
    void AddCharEntity(CharEntity* charEntity, const Util::Array<Ptr<Entity>>& attachments);
    /// switches off the shadows beyond the nearest characters
    void End();
    bool IsInFrame() const { return this->inFrame; }
    int GetNumEntries() const { return this->entries.Size(); }
    /// distance from the point of interest plus 0.01; smaller is more important
    float ComputePriority(CharEntity* charEntity) const;

protected:
    ~CharShadowSelector() override;

private:
    struct Entry
    {
        Ptr<CharEntity> charEntity;
        Util::Array<Ptr<Entity>> attachments;
    };
    struct PriorityIndex
    {
        float priority;
        int index;
        bool operator<(const PriorityIndex& rhs) const { return this->priority < rhs.priority; }
    };

    static CharShadowSelector* Singleton;
    bool inFrame;
    int maxShadowCasters;
    vector3 pointOfInterest;
    Util::Array<Entry> entries;
    Util::Array<PriorityIndex> priorityIndexMap;
};
} // namespace Graphics

FoundationRegisterClass(Graphics::CharShadowSelector);
