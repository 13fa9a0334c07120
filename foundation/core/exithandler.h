#pragma once
//------------------------------------------------------------------------------
/**
    @class Core::ExitHandler

    Called by Core::SysFunc::Exit, most recently constructed first.
    Constructing one links it in front of the process-wide list.
*/
namespace Core
{
class ExitHandler
{
public:
    ExitHandler();
    virtual ~ExitHandler();
    /// called on orderly exit
    virtual void OnExit();
    /// next handler of the list
    ExitHandler* Next() const { return this->nextExitHandler; }

    /// head of the list, null when empty
    static ExitHandler* FirstHandler();

private:
    ExitHandler* nextExitHandler;
    static ExitHandler* ExitHandlers;
};
} // namespace Core
