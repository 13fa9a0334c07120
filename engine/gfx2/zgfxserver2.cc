//------------------------------------------------------------------------------
//  zgfxserver2.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zgfxserver2.h"

zGfxServer2* zGfxServer2::Singleton = 0;

//------------------------------------------------------------------------------
zGfxServer2::zGfxServer2() :
    inBeginShapes(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
zGfxServer2::~zGfxServer2()
{
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
zGfxServer2*
zGfxServer2::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
zDisplayMode2
zGfxServer2::GetDisplayMode() const
{
    z_error("zGfxServer2: Pure virtual function called!");
    return zDisplayMode2();
}

//------------------------------------------------------------------------------
void
zGfxServer2::DrawText(const zString&, const vector4&, const rectangle&, uint32_t, bool)
{
}

//------------------------------------------------------------------------------
void
zGfxServer2::BeginShapes()
{
    z_assert(!this->inBeginShapes);
    this->inBeginShapes = true;
}

//------------------------------------------------------------------------------
void
zGfxServer2::DrawShape(ShapeType, const matrix44&, const vector4&)
{
    z_assert(this->inBeginShapes);
}

//------------------------------------------------------------------------------
void
zGfxServer2::EndShapes()
{
    z_assert(this->inBeginShapes);
    this->inBeginShapes = false;
}
