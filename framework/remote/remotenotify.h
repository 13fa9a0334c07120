#pragma once
//------------------------------------------------------------------------------
/**
    The texts of the notifications the program sends to the track editor
    (each a "TrackEditor" document holding one "Command"), for
    Remote::RemoteServer::Send. Text values are XML-escaped; numbers are
    printed with six decimals.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"

class zGuid;

namespace Remote
{
namespace Notify
{
/// the Euler angles (radians, not negated) of a transform's rotation rows
vector3 EulerAngles(const matrix44& m);

/// "PlaybackHandler": "play", "stop", "nextframe", ...
zString Playback(const zString& playback);
/// "ScrubHandler": the mouse movement of a frame
zString Scrub(float xdistance, float ydistance);
/// "TrackEditHandler": "selectnexttrackbar", "mutetrack", "undo", ...
zString TrackEdit(const zString& trackedit);
/// "MirevaleRequestHandler": the camera mode ("Static" or "Local")
zString CameraMode(bool isStatic);
/// one "TransformKey" element (rotation in degrees; scale of the rows, or 1 for the editor camera)
zString TransformKey(const zGuid& trackBar, const matrix44& m, float frame, bool staticValue, bool unitScale);
/// one "TransformKey" element of a key's own values (rotation in radians, sent in degrees; scale 1)
zString TransformKeyValues(const zGuid& trackBar, const vector3& position, const vector3& rotation, float frame,
                           bool staticValue);
/// "SetTransformKeyHandler" around TransformKey elements
zString SetTransformKeys(const zString& keys);
/// one "RemoveKey" element
zString RemoveKey(const zGuid& trackBar, float frame);
/// "RemoteAnimPathHandler" around RemoveKey elements
zString RemoteAnimPath(const zString& keys);
/// "SetCameraKeyHandler": position and negated angles in radians
zString SetCameraKey(const matrix44& m);

/// hands a notification to the remote server; without one nothing is sent
/// (false). An observer, when set, sees every notification posted.
bool Post(const zString& text);
typedef void (*PostObserver)(const zString& text);
void SetPostObserver(PostObserver observer);
} // namespace Notify
} // namespace Remote
