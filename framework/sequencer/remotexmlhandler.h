#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::RemoteXmlHandler

    Applies a change list of the track editor ("UpdatedData") to the
    sequencer manager's edited sequence in place: "ModifiedTrackbars"
    re-reads each bar by its "guid" (the same objects stay in their
    tracks) and brings its track back to the current frame,
    "ModifiedSettings" re-reads the "GlobalParameter". Created, deleted
    and restructured bars and tracks are ignored: the editor sends the
    whole sequence again for those.

    The list comes from outside: a bar without a readable "guid", a bar
    whose data does not read (it is muted) and "ModifiedSettings" without
    "GlobalParameter" are log lines and make HandleXml answer false; the
    rest of the list is still applied.
*/
#include "framework/foundation/refcounted.h"

class zStream;

namespace Sequencer
{
class RemoteXmlHandler : public Foundation::RefCounted
{
    FoundationDeclareClass(RemoteXmlHandler);
public:
    /// stream on "UpdatedData"; it is left there
    bool HandleXml(zStream& stream);
    /// stream on "ModifiedTrackbars"; it is left there
    bool ApplyModifiedTrackBars(zStream& stream);
    /// stream on "ModifiedSettings"; it is left there
    bool ApplyModifiedSettings(zStream& stream);
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::RemoteXmlHandler)
