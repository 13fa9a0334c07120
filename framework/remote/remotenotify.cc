//------------------------------------------------------------------------------
//  remotenotify.cc
//------------------------------------------------------------------------------
#include "framework/remote/remotenotify.h"
#include "engine/util/zguid.h"
#include "framework/remote/remoteserver.h"
#include <cmath>

namespace Remote
{
namespace Notify
{
namespace
{
// Builds the XML texts for the track editor and hands them to the remote server. Each builder
// formats one "Command" element and passes it through Wrap, which makes it a complete document.
// Key commands take two steps: the caller joins the elements from TransformKey, TransformKeyValues
// or RemoveKey into one string, then SetTransformKeys or RemoteAnimPath puts the command around
// them. Post takes the finished text, shows it to the observer and passes it to
// RemoteServer::Send, which relies on this exact shape when it has to split a long text.
const char* const Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TrackEditor>";
const float HalfPi = 1.5707964f;
const float RadToDeg = 57.2957763671875f;

zString
Wrap(const zString& command)
{
    // The command goes in as it is, since it is already XML; its values must have been escaped
    // before.
    zString s(Head);
    s.Append(command);
    s.Append("</TrackEditor>");
    return s;
}
} // namespace

//------------------------------------------------------------------------------
vector3
EulerAngles(const matrix44& m)
{
    float x, y, z;
    // m[0][2] is the sine of y. At 1 or above, asinf could leave its range and x and z turn about
    // the same axis, so z is set to 0 and x carries the whole turn.
    if (m.m[0][2] >= 1.0f)
    {
        x = atan2f(m.m[1][0], m.m[1][1]);
        y = HalfPi;
        z = 0.0f;
    }
    else if (m.m[0][2] > -1.0f)
    {
        // The regular case: a sine of 0.5 gives y = 0.5236, which TransformKey sends as about -30
        // degrees.
        y = asinf(m.m[0][2]);
        x = atan2f(-m.m[1][2], m.m[2][2]);
        z = atan2f(-m.m[0][1], m.m[0][0]);
    }
    else
    {
        // The same lock at y = -90 degrees, where the remaining turn has the opposite sign.
        x = -atan2f(m.m[1][0], m.m[1][1]);
        y = -HalfPi;
        z = 0.0f;
    }
    return vector3(x, y, z);
}

//------------------------------------------------------------------------------
zString
Playback(const zString& playback)
{
    zString s;
    s.Format("<Command handlerClassName=\"PlaybackHandler\" playback=\"%s\" />", XmlEscape(playback).Get());
    return Wrap(s);
}

zString
Scrub(float xdistance, float ydistance)
{
    zString s;
    s.Format("<Command handlerClassName=\"ScrubHandler\" xdistance=\"%f\" ydistance=\"%f\" />", xdistance, ydistance);
    return Wrap(s);
}

zString
TrackEdit(const zString& trackedit)
{
    zString s;
    s.Format("<Command handlerClassName=\"TrackEditHandler\" trackedit=\"%s\" />", XmlEscape(trackedit).Get());
    return Wrap(s);
}

zString
CameraMode(bool isStatic)
{
    zString s;
    // The blank after "mode=" is legal XML.
    s.Format("<Command handlerClassName=\"MirevaleRequestHandler\" request=\"changecameramode\" mode= \"%s\"/>",
             isStatic ? "Static" : "Local");
    return Wrap(s);
}

//------------------------------------------------------------------------------
zString
TransformKey(const zGuid& trackBar, const matrix44& m, float frame, bool staticValue, bool unitScale)
{
    vector3 a = EulerAngles(m);
    vector3 p = m.pos_component();
    vector3 sc(1.0f, 1.0f, 1.0f);
    if (!unitScale)
    {
        // Row lengths are the scale factors: a row (0, 2, 0) gives 2.
        sc = vector3(m.x_component().len(), m.y_component().len(), m.z_component().len());
    }
    zString s;
    // The element closes itself and ends with a blank, so keys can be joined directly and Send can
    // cut between them.
    s.Format("<TransformKey trackBarGUID=\"%s\" position=\"%f,%f,%f\" rotation=\"%f,%f,%f\" scale=\"%f,%f,%f\" "
             "frame=\"%f\" staticValue=\"%s\"/> ",
             XmlEscape(trackBar.AsString()).Get(), p.x, p.y, p.z, -a.x * RadToDeg, -a.y * RadToDeg, -a.z * RadToDeg, sc.x,
             sc.y, sc.z, frame, staticValue ? "true" : "false");
    return s;
}

zString
TransformKeyValues(const zGuid& trackBar, const vector3& p, const vector3& r, float frame, bool staticValue)
{
    // Rounds to the same float as RadToDeg. Unlike TransformKey, the angles keep their sign here.
    const float degrees = 57.295776f;
    zString s;
    s.Format("<TransformKey trackBarGUID=\"%s\" position=\"%f,%f,%f\" rotation=\"%f,%f,%f\" scale=\"%f,%f,%f\" "
             "frame=\"%f\" staticValue=\"%s\"/> ",
             XmlEscape(trackBar.AsString()).Get(), p.x, p.y, p.z, r.x * degrees, r.y * degrees, r.z * degrees, 1.0f, 1.0f,
             1.0f, frame, staticValue ? "true" : "false");
    return s;
}

zString
SetTransformKeys(const zString& keys)
{
    zString s("<Command handlerClassName=\"SetTransformKeyHandler\">");
    // The keys must not be escaped again, or they would arrive as text instead of elements.
    s.Append(keys);
    s.Append("</Command>");
    return Wrap(s);
}

zString
RemoveKey(const zGuid& trackBar, float frame)
{
    zString s;
    s.Format("<RemoveKey trackBarGUID=\"%s\" frame=\"%f\"/> ", XmlEscape(trackBar.AsString()).Get(), frame);
    return s;
}

zString
RemoteAnimPath(const zString& keys)
{
    zString s("<Command handlerClassName=\"RemoteAnimPathHandler\">");
    s.Append(keys);
    s.Append("</Command>");
    return Wrap(s);
}

//------------------------------------------------------------------------------
zString
SetCameraKey(const matrix44& m)
{
    vector3 a = EulerAngles(m);
    vector3 p = m.pos_component();
    zString s;
    s.Format("<Command handlerClassName=\"SetCameraKeyHandler\" position=\"%f,%f,%f\" rotation=\"%f,%f,%f\"/>", p.x, p.y,
             p.z, -a.x, -a.y, -a.z);
    return Wrap(s);
}

//------------------------------------------------------------------------------
namespace
{
PostObserver Observer = 0;
}

void
SetPostObserver(PostObserver observer)
{
    // There is one observer at a time; a new one replaces the last, and 0 removes it.
    Observer = observer;
}

/**
    Nothing opens the remote server on its own; a tool that sends while
    it is not there loses the notification instead of stopping.
*/
bool
Post(const zString& text)
{
    // Runs before the server check, so the observer also sees texts that are then lost.
    if (Observer)
    {
        Observer(text);
    }
    if (!RemoteServer::HasInstance())
    {
        return false;
    }
    RemoteServer::Instance()->Send(text);
    // True means handed over, not delivered: Send returns silently while the server is closed.
    return true;
}
} // namespace Notify
} // namespace Remote
