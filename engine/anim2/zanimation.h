#pragma once
//------------------------------------------------------------------------------
/**
    @class zAnimation

    An animation resource: groups (one per clip or variation) of curves whose
    keys the subclass keeps. Answers the values of a range of curves of one
    group at a time. Loaders fill the groups; readers of outside files check
    every count before it is used, so sampling never reads out of bounds.
*/
#include <map>
#include <string>
#include <vector>
#include "engine/mathlib/vector4.h"
#include "engine/resource/zresource.h"
#include "engine/util/zstring.h"
#include "engine/util/zvariant.h"

class zAnimation : public zResource
{
public:
    enum LoopType
    {
        Clamp = 0,
        Repeat = 1,
    };
    enum IpolType
    {
        None = 0,
        Step = 1,
        Quat = 2,
        Linear = 3,
    };

    class Curve
    {
    public:
        int ipolType = Linear;
        vector4 constValue;
        /// index of the first key in the key array; -1 for a constant curve
        int firstKeyIndex = -1;
        int isAnimated = 1;
    };

    /// the names of the hotspots at one time of a group
    class Hotspot
    {
    public:
        double time = 0.0;
        std::vector<zString> names;
    };

    /// one hotspot a query met; the character sets the clip's weight
    class HotspotEvent
    {
    public:
        zString name;
        double time = 0.0;
        float weight = 1.0f;
    };

    class Group
    {
    public:
        /// key indices (already times keyStride) and the fraction between them
        void TimeToIndex(float time, int& keyIndex0, int& keyIndex1, float& inbetween) const;
        /// parses a metadata text; false (nothing kept) when it is invalid
        bool ParseMetaData(const char* text);
        /// the hotspot table from the "Hotspot" entry of the metadata;
        /// false with a message (table unchanged) when the entry is malformed
        bool BuildHotspots(zString& error);
        /// appends the hotspots in [from, to) (wrapped into the group's
        /// duration) to events; the number of hotspot times met
        int GetHotspots(double fromTime, double toTime, std::vector<HotspotEvent>& events) const;

        int startKey = 0;
        int numKeys = 0;
        int keyStride = 0;
        float keyTime = 0.0f;
        int loopType = Clamp;
        float fadeInFrames = 0.0f;
        std::vector<Curve> curves;
        /// sorted by time
        std::vector<Hotspot> hotspots;
        std::map<std::string, zVariant> metaData;
        /// the metadata as read, kept so a writer gives it back unchanged
        zString metaDataText;
    };

    zAnimation();
    int GetNumGroups() const { return (int)this->groups.size(); }
    Group& GetGroupAt(int i) { return this->groups[(size_t)i]; }
    const Group& GetGroupAt(int i) const { return this->groups[(size_t)i]; }
    /// writes curves firstCurve..firstCurve+numCurves-1 of a group into keys; false when out of range
    virtual bool SampleCurves(float time, int groupIndex, int firstCurveIndex, int numCurves, vector4* keys);

protected:
    ~zAnimation() override;
    std::vector<Group> groups;
};
