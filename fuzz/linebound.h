//------------------------------------------------------------------------------
//  linebound.h
//
//  Every line a reader prints is bounded, whatever its input holds: outside
//  text is quoted through Core::QuotedText. The drivers of every target
//  attach this check to the console after the target's start; a longer
//  line ends the run on that input.
//------------------------------------------------------------------------------
#pragma once

namespace LineBound
{
/// bytes a line may hold: a few bounded quotations and their message
enum { MaxLine = 2048 };
/// checks every line printed from now on; nothing without a console
void Attach();
} // namespace LineBound
