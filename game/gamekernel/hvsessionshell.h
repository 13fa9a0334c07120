#pragma once
//------------------------------------------------------------------------------
/**
    @class HvSessionShell

    What a session read or write asks of the game shell: the achievement
    manager's map statistics row and the free-play manager's settings row.
    The shell installs one with HvSession::SetShell; without one, a session
    writes back the texts it last read. The map model also hands the shell
    its importance data.
*/
class zString;
namespace Util
{
template<class TYPE> class Array;
}

class HvSessionShell
{
public:
    virtual ~HvSessionShell() {}
    /// append the map statistics value to the text
    virtual void WriteMapStatistics(zString& text) = 0;
    /// take the map statistics value of a session just read
    virtual void ReadMapStatistics(const zString& text) = 0;
    /// append the free-play settings value ("set-folder") to the text
    virtual void WriteFreeplaySettings(zString& text) = 0;
    /// take the free-play settings value of a session just read
    virtual void ReadFreeplaySettings(const zString& text) = 0;
    /// take a copy of the computer opponent's per-tile importance data
    virtual void SetImportanceData(const Util::Array<int>& /*data*/) {}
};
