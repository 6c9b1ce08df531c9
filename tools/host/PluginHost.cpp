/*
 * Loads a plug-in through JUCE's hosting classes, runs audio through it in blocks, and reaches its
 * parameters and saved state. A caller loads an instance, calls prepareToPlay on it itself, sets
 * parameters by ID, then hands render a buffer from readWav or makeDemoSignal; writeWav stores
 * what comes back. The functions keep nothing between calls: what lasts sits in the plug-in
 * instance and in the play head, whose position render moves on. The message-loop waits are passed
 * to qvwait, and pumpUntilPluginTimersDue builds on them together with the parameter lookup and
 * the state reader.
 */
#include "PluginHost.h"

namespace qvhost
{
static std::unique_ptr<juce::AudioPluginInstance> loadWith (juce::AudioPluginFormat* format, const juce::File& file,
                                                            double sampleRate, int blockSize, juce::String& error,
                                                            juce::PluginDescription* description)
{
    juce::AudioPluginFormatManager formats;
    // The manager takes ownership of the format, so callers pass a fresh one and never delete it;
    // the raw pointer stays usable below because the manager lives until the return.
    formats.addFormat (format);

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, file.getFullPathName());
    if (types.isEmpty())
    {
        error = "no plug-in found in " + file.getFullPathName();
        return nullptr;
    }

    // Only the first type found is reported and loaded, even when the file holds several. On an
    // empty scan the description is left as it was.
    if (description != nullptr)
        *description = *types[0];

    return formats.createPluginInstance (*types[0], sampleRate, blockSize, error);
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& bundle, double sampleRate, int blockSize,
                                                     juce::String& error, juce::PluginDescription* description)
{
    return loadWith (new juce::VST3PluginFormat(), bundle, sampleRate, blockSize, error, description);
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& file, double sampleRate, int blockSize,
                                                       juce::String& error, juce::PluginDescription* description)
{
   #if JUCE_PLUGINHOST_VST
    // Without JUCE_PLUGINHOST_VST this branch is not built, and a .so goes to the VST3 loader like
    // any other file.
    if (file.hasFileExtension ("so"))
        return loadWith (new juce::VSTPluginFormat(), file, sampleRate, blockSize, error, description);
   #endif
    return loadVst3 (file, sampleRate, blockSize, error, description);
}

static juce::String describeBuses (juce::AudioPluginInstance& plugin, bool isInput)
{
    juce::StringArray parts;
    for (int i = 0; i < plugin.getBusCount (isInput); ++i)
    {
        auto* bus = plugin.getBus (isInput, i);
        // The last enabled layout still gives a channel count for a bus that is switched off,
        // where the current layout would give 0.
        parts.add (bus->getName() + " (" + juce::String (bus->getLastEnabledLayout().size()) + " ch)");
    }
    return parts.joinIntoString (", ");
}

// The names and the uid come from the scanned description; buses, MIDI, latency and tail are asked
// of the live instance, so they show its present setup.
juce::String describe (const juce::PluginDescription& d, juce::AudioPluginInstance& plugin)
{
    juce::String s;
    s << "name: " << d.name << "\n"
      << "vendor: " << d.manufacturerName << "\n"
      << "version: " << d.version << "\n"
      << "category: " << d.category << "\n"
      << "format: " << d.pluginFormatName << "\n"
      << "uid: " << juce::String::toHexString (d.uniqueId) << "\n"
      << "inputs: " << describeBuses (plugin, true) << "\n"
      << "outputs: " << describeBuses (plugin, false) << "\n"
      << "midi: " << (plugin.acceptsMidi() ? "in " : "") << (plugin.producesMidi() ? "out" : "") << "\n"
      << "parameters: " << plugin.getParameters().size() << "\n"
      << "latency: " << plugin.getLatencySamples() << "\n"
      << "tail: " << plugin.getTailLengthSeconds() << "\n";
    return s;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> SteadyPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setIsPlaying (playing);
    info.setTimeInSamples (samplePosition);
    info.setTimeInSeconds ((double) samplePosition / sampleRate);
    // Quarter notes since sample 0: at 44100 Hz and 120 bpm, sample 22050 is 0.5 s, which is
    // position 1.0.
    info.setPpqPosition ((double) samplePosition / sampleRate * bpm / 60.0);
    info.setTimeSignature (TimeSignature { 4, 4 });
    return info;
}

// The output is as long as the input and is not shifted by the plug-in's latency, so a late signal
// stays late and its end is cut off. blockSize must be above 0 or the loop never advances.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                 int blockSize, const juce::AudioBuffer<float>* sideChain, SteadyPlayHead* playHead)
{
    const int numSamples = input.getNumSamples();
    const int mainIn = plugin.getBusCount (true) > 0 ? plugin.getChannelCountOfBus (true, 0) : 0;
    // A side-chain bus that is switched off counts as no channels, because the plug-in expects
    // none for it in the block.
    const int sideIn = plugin.getBusCount (true) > 1 && plugin.getBus (true, 1)->isEnabled() ? plugin.getChannelCountOfBus (true, 1) : 0;
    const int mainOut = plugin.getChannelCountOfBus (false, 0);
    // processBlock works in place, so one buffer must hold whichever side is wider: stereo in,
    // stereo side chain and stereo out need max(2 + 2, 2) = 4 channels.
    const int numChannels = juce::jmax (mainIn + sideIn, mainOut);

    // The plug-in keeps this raw pointer after render returns, so the play head must outlive any
    // later processing.
    if (playHead != nullptr)
        plugin.setPlayHead (playHead);

    juce::AudioBuffer<float> output (mainOut, numSamples);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block may be short: 1000 samples in blocks of 512 run as 512 and 488. Resizing
        // without reallocation reuses the memory already held.
        const int n = juce::jmin (blockSize, numSamples - start);
        block.setSize (numChannels, n, false, false, true);
        // The block still holds the previous output; clearing it keeps that out of channels not
        // filled below, such as the side chain when none is given.
        block.clear();

        // Channels beyond the source's last repeat that last one, so a mono input feeds both sides
        // of a stereo bus. The source needs at least one channel, and a side chain must be at
        // least as long as the input.
        for (int ch = 0; ch < mainIn; ++ch)
            block.copyFrom (ch, 0, input, juce::jmin (ch, input.getNumChannels() - 1), start, n);
        if (sideChain != nullptr)
            for (int ch = 0; ch < sideIn; ++ch)
                block.copyFrom (mainIn + ch, 0, *sideChain, juce::jmin (ch, sideChain->getNumChannels() - 1), start, n);

        plugin.processBlock (block, midi);

        for (int ch = 0; ch < mainOut; ++ch)
            output.copyFrom (ch, start, block, ch, 0, n);

        // Moved on only after the block, so during processBlock the play head reports the block's
        // first sample. A second render with the same play head continues from there.
        if (playHead != nullptr)
            playHead->samplePosition += n;
    }
    return output;
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate)
{
    juce::WavAudioFormat wav;
    // The reader owns the released stream; the true argument has it deleted as well when the data
    // is not a WAV. In that case buffer and sampleRate keep their old values.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return false;
    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // A JUCE file stream opens an existing file at its end, so without this the new audio would be
    // appended to the old file.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
    if (stream == nullptr)
        return false;
    // At 32 bits JUCE writes floating-point samples, so peaks above 1.0 are kept rather than
    // clipped.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate,
                                                                            (unsigned int) buffer.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer owns the stream once it has been created; before that it is still ours to delete.
    // Without this release it would be deleted twice.
    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

juce::AudioBuffer<float> makeDemoSignal (double sampleRate, double seconds)
{
    const int n = (int) (sampleRate * seconds);
    juce::AudioBuffer<float> b (2, n);
    b.clear();
    const int period = (int) (sampleRate * 0.5);
    const float notes[] = { 220.0f, 277.18f, 329.63f, 440.0f };
    for (int i = 0; i < n; ++i)
    {
        const int note = i / period;
        if (note >= 4) break; // silence after four plucks lets the echoes ring out
        // Time restarts with each pluck, so every sine begins at zero. By the end of its half
        // second a pluck has decayed to 0.5 * exp(-6), about 0.001, and the next one starts
        // without an audible jump.
        const float t = (float) (i % period) / (float) sampleRate;
        const float v = 0.5f * std::exp (-t * 12.0f) * std::sin (juce::MathConstants<float>::twoPi * notes[note % 4] * t);
        b.setSample (0, i, v);
        b.setSample (1, i, v);
    }
    return b;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    // JUCE's VST3 hosting names a parameter by its numeric VST3 ID, which JUCE's VST3 client derives
    // from the string ID's hash; accept either form.
    const auto numericId = juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
    for (auto* p : plugin.getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (withId->getParameterID() == id || withId->getParameterID() == numericId)
                return p;
    return nullptr;
}

bool setParameter (juce::AudioPluginInstance& plugin, const juce::String& id, float normalisedValue)
{
    auto* p = findParameter (plugin, id);
    if (p == nullptr)
        return false;
    p->setValueNotifyingHost (normalisedValue);
    return true;
}

juce::String embeddedStateText (const juce::MemoryBlock& saved)
{
    // JUCE's VST3 hosting saves the component state base64-encoded inside its own element.
    juce::MemoryBlock block (saved);
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            block.fromBase64Encoding (component->getAllSubText());

    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    // Each candidate has an 8-byte header: four marker bytes, then a little-endian text length.
    // Adding 8 to i, rather than subtracting it from the size, avoids unsigned wrap-around on
    // blocks shorter than that.
    for (size_t i = 0; i + 8 < block.getSize(); ++i)
        if (bytes[i] == 0x56 && bytes[i + 1] == 0x43 && bytes[i + 2] == 0x32 && bytes[i + 3] == 0x21)
        {
            const auto length = juce::ByteOrder::littleEndianInt (bytes + i + 4);
            // The loop condition keeps this subtraction positive. In a 108-byte block with the
            // marker at 20, lengths up to 80 fit; a longer one means a chance match, and the
            // search goes on.
            if (length <= block.getSize() - i - 8)
                return juce::String::fromUTF8 ((const char*) bytes + i + 8, (int) length);
        }
    return {};
}

juce::String stateText (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock saved;
    plugin.getStateInformation (saved);
    return embeddedStateText (saved);
}

void pumpMessages (int milliseconds) { qvwait::pumpFor (milliseconds); }

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs) { return qvwait::pumpUntil (condition, timeoutMs); }

void dispatchPendingMessages() { qvwait::dispatchPending(); }

bool pumpUntilPluginTimersDue (juce::AudioPluginInstance& plugin)
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    juce::String error;
    // A plug-in that was never prepared reports 0 for both, so usual values stand in for the
    // hidden instance.
    const auto rate = plugin.getSampleRate() > 0.0 ? plugin.getSampleRate() : 44100.0;
    const auto block = plugin.getBlockSize() > 0 ? plugin.getBlockSize() : 512;
    const auto witness = formats.createPluginInstance (plugin.getPluginDescription(), rate, block, error);
    if (witness == nullptr)
        return false;

    const auto presetMarked = [&witness]
    {
        // Empty or unparsable text gives a null element, which counts as not marked.
        const auto state = juce::parseXML (stateText (*witness));
        return state != nullptr && state->getStringAttribute ("presetName").endsWithChar ('*');
    };
    // The spare parameter moves nothing else. A legacy-interface plug-in's parameters carry no ID, only
    // their index and display name.
    auto* spare = findParameter (*witness, "delaymix");
    for (auto* parameter : witness->getParameters())
        if (spare == nullptr && parameter->getName (64) == "Dummy01")
            spare = parameter;
    // A mark already present would end the wait at once and prove nothing about the timers, so
    // that counts as failure.
    if (spare == nullptr || presetMarked())
        return false;

    // The new value always differs from the old by at least 0.25, so it is a real change: 0.5 goes
    // to 0.25, and 0.49 to 0.75.
    spare->setValueNotifyingHost (spare->getValue() < 0.5f ? 0.75f : 0.25f);
    return pumpUntil (presetMarked);
}
}
