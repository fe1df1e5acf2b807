/*
 * Hands a painter a juce::Graphics and keeps a list of what it drew, for tests to query. Calls on
 * g() reach the nested Recorder, which appends an Item to the log's list and then passes the call
 * to JUCE's software renderer, so the canvas gets the real pixels too. The Recorder tracks fill
 * and opacity itself, through saves and restores, to note them with later items. The filtering
 * queries return copies in drawing order.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// Paints into an image through a renderer that also writes down what was drawn: every image
// with the colour of its first pixel (with the coded archive: which image and frame) and the
// area it went to, every filled path or rectangle with its fill, and every font set.
class DrawLog
{
public:
    // The recorder fills these fields by position, so a field added or moved here must be matched
    // in its push_back calls.
    struct Item
    {
        enum Kind { image, path, rect, font } kind;
        juce::Colour code;            // image: its first pixel
        // The recorder doesn't follow shifts of the origin: after setOrigin(10, 0), a rectangle
        // filled at x 0 is noted at x 0.
        juce::Rectangle<float> area;  // where it went, in the painter's coordinates
        juce::Path shape;             // path: the filled outline
        juce::FillType fill;          // path and rect: the fill
        float opacity = 1.0f;
        float fontHeight = 0.0f;
    };

    // The canvas starts transparent. A juce::Image shares its pixels when copied, so the recorder
    // draws into this very canvas.
    explicit DrawLog(int width = 200, int height = 200)
        : canvas(juce::Image::ARGB, width, height, true), context(canvas, *this), graphics(context)
    {
    }

    juce::Graphics& g() { return graphics; }
    const std::vector<Item>& items() const { return drawn; }

    std::vector<Item> ofKind(Item::Kind kind) const
    {
        std::vector<Item> found;
        for (const auto& item : drawn)
            if (item.kind == kind)
                found.push_back(item);
        return found;
    }

    // The images drawn whose first pixel has this code.
    std::vector<Item> imagesCoded(juce::Colour code) const
    {
        std::vector<Item> found;
        for (const auto& item : ofKind(Item::image))
            if (item.code == code)
                found.push_back(item);
        return found;
    }

    // The paths filled with this solid colour.
    std::vector<Item> pathsIn(juce::Colour colour) const
    {
        std::vector<Item> found;
        for (const auto& item : ofKind(Item::path))
            if (item.fill.isColour() && item.fill.colour == colour)
                found.push_back(item);
        return found;
    }

    // Empty if no path was filled with a gradient. The item is copied out before the temporary
    // list goes.
    std::optional<Item> firstGradientPath() const
    {
        for (const auto& item : ofKind(Item::path))
            if (item.fill.isGradient())
                return item;
        return std::nullopt;
    }

    juce::Image canvas;

private:
    class Recorder : public juce::LowLevelGraphicsSoftwareRenderer
    {
    public:
        Recorder(const juce::Image& image, DrawLog& owner) : juce::LowLevelGraphicsSoftwareRenderer(image), log(owner) {}

        void saveState() override
        {
            stack.push_back({ fill, opacity });
            LowLevelGraphicsSoftwareRenderer::saveState();
        }
        void restoreState() override
        {
            // A restore without a matching save leaves the tracked values alone. Otherwise they go
            // back together: red, save, blue, restore gives red again.
            if (! stack.empty())
            {
                fill = stack.back().first;
                opacity = stack.back().second;
                stack.pop_back();
            }
            LowLevelGraphicsSoftwareRenderer::restoreState();
        }
        void setFill(const juce::FillType& f) override
        {
            fill = f;
            LowLevelGraphicsSoftwareRenderer::setFill(f);
        }
        void setOpacity(float o) override
        {
            opacity = o;
            LowLevelGraphicsSoftwareRenderer::setOpacity(o);
        }
        void setFont(const juce::Font& f) override
        {
            // A font item carries only the opacity and the height; its fill and area stay empty.
            log.drawn.push_back({ Item::font, {}, {}, {}, {}, opacity, f.getHeight() });
            LowLevelGraphicsSoftwareRenderer::setFont(f);
        }
        void fillPath(const juce::Path& p, const juce::AffineTransform& t) override
        {
            // The copy is transformed so that shape and area tell where the path lands; the
            // renderer gets the original with its transform, which would otherwise apply twice.
            auto shape = p;
            shape.applyTransform(t);
            log.drawn.push_back({ Item::path, {}, shape.getBounds(), shape, fill, opacity, 0.0f });
            LowLevelGraphicsSoftwareRenderer::fillPath(p, t);
        }
        void fillRect(const juce::Rectangle<float>& r) override
        {
            log.drawn.push_back({ Item::rect, {}, r, {}, fill, opacity, 0.0f });
            LowLevelGraphicsSoftwareRenderer::fillRect(r);
        }
        void fillRect(const juce::Rectangle<int>& r, bool replace) override
        {
            log.drawn.push_back({ Item::rect, {}, r.toFloat(), {}, fill, opacity, 0.0f });
            LowLevelGraphicsSoftwareRenderer::fillRect(r, replace);
        }
        void drawImage(const juce::Image& image, const juce::AffineTransform& t) override
        {
            // An invalid image has no first pixel and is noted with the default, transparent
            // colour.
            const auto code = image.isValid() ? image.getPixelAt(0, 0) : juce::Colour();
            // The image's bounds start at 0, 0, so an 8 by 8 image scaled by 2 and moved to 10, 20
            // gives the area 10, 20, 16, 16.
            log.drawn.push_back({ Item::image, code, image.getBounds().toFloat().transformedBy(t), {}, fill, opacity, 0.0f });
            LowLevelGraphicsSoftwareRenderer::drawImage(image, t);
        }

    private:
        DrawLog& log;
        juce::FillType fill;
        float opacity = 1.0f;
        std::vector<std::pair<juce::FillType, float>> stack;
    };

    // Members are built in this order: the list must exist before the recorder that writes to it,
    // and the recorder before the graphics that draws through it.
    std::vector<Item> drawn;
    Recorder context;
    juce::Graphics graphics;
};
