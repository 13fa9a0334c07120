#pragma once
//------------------------------------------------------------------------------
/**
    Windows virtual-key codes of SDL keys, so that code written against
    virtual keys (the engine's key translation tables) reads SDL keyboard
    events unchanged. Left and right modifier keys share one code (shift 16,
    control 17, alt 18), as the Windows key messages give them.
*/
namespace Platform
{
/// the virtual-key code of an SDL key code (SDL_Keycode); 0 when none
int VirtualKeyOf(int sdlKeycode);
} // namespace Platform
