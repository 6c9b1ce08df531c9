#pragma once

#include "engine/params/ProcessOrderState.h"
#include <juce_core/juce_core.h>

/** The caps on a state and on the texts it carries, the same at every door: the host's state in both
    formats, preset archives picked, stepped to or dropped, and the clipboard. Each lies far above what
    the product writes, so no state it wrote is ever refused; a state over any cap is refused whole
    before it becomes pending, and nothing of it is applied.

    Where each is enforced:
    - the whole text, maxStateBytes: by the state parse of every door (HostStateBlock);
    - every name, attribute value and text, SafeXml::maxTextBytes (64 KiB): by the parser, while it reads;
    - the preset name, the effect order and the retained trees, below: by check, when a state is
      handed over. */
namespace StateTextCaps
{
    /** A whole state's text in UTF-8 bytes. The product writes about 25 KB. */
    constexpr size_t maxStateBytes = 8u << 20;
    /** "presetName": the product writes a file's name without its extension, at most 255 bytes. */
    constexpr int maxPresetNameBytes = 4096;
    /** "procorder": the product writes 14 bytes. */
    constexpr int maxOrderTextBytes = ProcessOrderState::maxTextBytes;

    /** The trees a state brings that every save writes back (RetainedTrees: the wave-shaper shape and
        the four table trees), all together, as a preset file holds them (RetainedTrees::writtenBytes,
        the larger of the two forms). The product writes its shape of two points in 141 bytes and no
        table trees; a tree from elsewhere is kept up to this, a shape of over 1,100 such points. It
        also bounds each later save: the framework's writer goes through an element's attributes for
        each one it adds, so elements of many attributes filling this cap are its slowest case
        (qv_state_bench measures it). With it every state taken saves far under maxStateBytes. */
    constexpr size_t maxRetainedTreeBytes = 64u << 10;

    /** Ok, or the reason the state is refused: its preset name or its effect order is longer than its
        cap, or its retained trees would be larger than theirs once saved. Reads each once, in one pass.
        Any thread; allocates. */
    juce::Result check (const juce::XmlElement& state);
}
