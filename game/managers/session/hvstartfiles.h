#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvStartFiles

    The files a match start writes before its world is set up (the map
    copies, the session marker, a received match's database): a start that
    does not happen takes them back, so that a refused start stores
    nothing; a save's two files are noted the same way, so that both
    change or neither. A file about to be written is noted first; a new one is
    removed again, a replaced one gets its old bytes back through a second
    name made when it was noted, which needs no room on the disk.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

namespace Managers
{
class HvStartFiles
{
public:
    /// the file (a file server path) is about to be created or replaced for the coming start
    static void Note(const zString& path);
    /// the start happened: what it wrote stays
    static void Keep();
    /// the start did not happen: new files are removed, replaced ones come back
    static void TakeBack();
    /// files noted and neither kept nor taken back
    static int NumNoted();
    /// the start happened, but its received match's moves are still to be
    /// played: the noted files wait apart, so that the next start's notes
    /// are not theirs
    static void Hold();
    /// the received match's moves were played: the files held stay
    static void KeepHeld();
    /// the received match was left unplayed: the files held are taken back
    static void TakeBackHeld();
};
} // namespace Managers
