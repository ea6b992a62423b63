/*
 * Builds a wheel's SVG text. WriteSvg computes the shapes with WheelShapes, then TSvgWriter
 * streams the XML through a TVectorText in one pass. Write emits the header and then the layer
 * groups in a fixed order: Background on a negative, Cells, Outlines and Marks. Write calls the
 * path helpers for each shape. Every length goes through Mm, which turns inches into millimetres.
 * Every point goes through Point, which moves the wheel's y-up, centre-relative coordinates onto
 * the page, where y runs down.
 */
#include "uSvgFile.h"

#include "uVectorText.h"
#include "uWheelShapes.h"

namespace pulsedisc {

namespace {

// Replaces the four characters that would break element text or a double-quoted attribute.
// Apostrophes are left as they are, because every attribute here is quoted with double quotes.
std::string XmlEscaped(const std::string& Text) {
    std::string Out;
    for (const char C : Text) {
        switch (C) {
            case '&':
                Out += "&amp;";
                break;
            case '<':
                Out += "&lt;";
                break;
            case '>':
                Out += "&gt;";
                break;
            case '"':
                Out += "&quot;";
                break;
            default:
                Out += C;
        }
    }
    return Out;
}

class TSvgWriter {
public:
    TSvgWriter(TOutputFile& File, const TWheelShapes& Shapes) : FOut(File), FShapes(Shapes) {}

    void Write(const std::string& Title) {
        const TWheelShapes& S = FShapes;
        const bool Exact = S.Style == TExportStyle::Exact;
        const char* Ink = S.InkBackground ? "#fff" : "#000";
        FOut << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" "
                "width=\"";
        // Mm returns the stream, so the text after each number continues the same chain.
        Mm(S.Side) << "mm\" height=\"";
        Mm(S.Side) << "mm\" viewBox=\"0 0 ";
        Mm(S.Side) << ' ';
        Mm(S.Side) << "\">\n<title>" << XmlEscaped(Title) << "</title>\n";
        // The black square is written first, so the white ink of the later layers lies on top of
        // it.
        if (S.InkBackground) {
            FOut << "<g inkscape:groupmode=\"layer\" inkscape:label=\"Background\" "
                    "id=\"background\">\n<rect width=\"";
            Mm(S.Side) << "\" height=\"";
            Mm(S.Side) << "\" fill=\"#000\"/>\n</g>\n";
        }

        FOut << "<g inkscape:groupmode=\"layer\" inkscape:label=\"Cells\" id=\"cells\" fill=\""
             << Ink << "\" fill-rule=\"evenodd\" stroke=\"none\">\n";
        for (const TSector& Cell : S.Cells)
            CellPath(Cell);
        // All the edges go into one path element, each as its own subpath. No element is written
        // when there are no edges.
        if (!S.Edges.empty()) {
            FOut << "<path fill=\"none\" stroke=\"" << Ink << "\" stroke-width=\"";
            Mm(S.PenWidth) << "\" d=\"";
            Segments(S.Edges);
            FOut << "\"/>\n";
        }
        FOut << "</g>\n";

        FOut << "<g inkscape:groupmode=\"layer\" inkscape:label=\"Outlines\" id=\"outlines\" "
                "fill=\"none\" stroke=\""
             << (Exact ? "#f00" : Ink) << "\" stroke-width=\"";
        // In the Exact style the cut paths are hairlines, converted from inches like every other
        // length.
        Mm(Exact ? HairlineInches : S.PenWidth) << "\">\n";
        for (const double R : S.Circles) {
            FOut << "<circle cx=\"";
            Mm(S.CentreX) << "\" cy=\"";
            Mm(S.CentreY) << "\" r=\"";
            Mm(R) << "\"/>\n";
        }
        for (const TSector& Slot : S.Slots)
            CellPath(Slot);
        FOut << "</g>\n";

        // Blue, the engraving colour, on paper; on a negative's ink the marks
        // are clear, so that they show on the film.
        const char* MarkColour = !Exact ? Ink : S.InkBackground ? "#fff" : "#00f";
        FOut << "<g inkscape:groupmode=\"layer\" inkscape:label=\"Marks\" id=\"marks\" "
                "fill=\"none\" stroke=\""
             << MarkColour << "\" stroke-width=\"";
        Mm(Exact ? HairlineInches : S.PenWidth) << "\">\n<path d=\"";
        Segments(S.Marks);
        FOut << "\"/>\n";
        // The text element is written only when PlaceLabel has given the label some text.
        if (!S.Label.Text.empty()) Label(MarkColour);
        FOut << "</g>\n</svg>\n";
        FOut.Flush();
    }

private:
    TVectorText& Mm(double Inches) { return FOut.Number(Inches * MmPerInch, MmDecimals); }

    // A point of the wheel in the drawing's coordinates (y down).
    void Point(const TPoint2& P) {
        // The page's y runs down, so a wheel point 1 inch above the centre lands at CentreY - 1
        // inch.
        Mm(FShapes.CentreX + P.X) << ' ';
        Mm(FShapes.CentreY - P.Y);
    }

    // An arc of radius R to P; Sweep 0 runs counter-clockwise on the page.
    void ArcTo(double R, int LargeArc, int Sweep, const TPoint2& P) {
        // SVG arc syntax is rx ry rotation large-arc sweep x y. Here rx and ry are both R, the
        // rotation is 0, and the two flags are single digits.
        FOut << 'A';
        Mm(R) << ' ';
        Mm(R) << " 0 " << char('0' + LargeArc) << ' ' << char('0' + Sweep) << ' ';
        Point(P);
    }

    void CellPath(const TSector& C) {
        FOut << "<path d=\"";
        if (C.IsRing()) {
            // An SVG arc whose start and end are the same point draws nothing. So each circle is
            // drawn as two half arcs. The even-odd fill leaves the area inside the inner circle
            // empty.
            for (const auto& [R, Sweep] : {std::pair{C.OuterRadius, 0}, {C.InnerRadius, 1}}) {
                FOut << 'M';
                Point({R, 0});
                ArcTo(R, 1, Sweep, {-R, 0});
                ArcTo(R, 1, Sweep, {R, 0});
                FOut << 'Z';
            }
        } else {
            // The edges are straight lines; with an edge offset they meet the two
            // arcs at angles of their own.
            const double O0 = C.StartAt(C.OuterRadius), O1 = C.EndAt(C.OuterRadius);
            const double I0 = C.StartAt(C.InnerRadius), I1 = C.EndAt(C.InnerRadius);
            FOut << 'M';
            Point(PolarPoint(C.OuterRadius, O0));
            // The outer arc runs from the start angle to the end angle. It sets the large-arc flag
            // when it spans more than 180 degrees: a cell from 10 to 200 degrees spans 190, so the
            // flag is 1. A line then goes in to the inner arc, the inner arc runs back with the
            // opposite sweep, and Z closes the start edge.
            ArcTo(C.OuterRadius, O1 - O0 > 180.0 ? 1 : 0, 0, PolarPoint(C.OuterRadius, O1));
            FOut << 'L';
            Point(PolarPoint(C.InnerRadius, I1));
            ArcTo(C.InnerRadius, I1 - I0 > 180.0 ? 1 : 0, 1, PolarPoint(C.InnerRadius, I0));
            FOut << 'Z';
        }
        FOut << "\"/>\n";
    }

    // The label as text, its letters flipped with the drawing when mirrored.
    void Label(const char* Colour) {
        const TWheelShapes::TLabel& L = FShapes.Label;
        FOut << "<text id=\"label\" stroke=\"none\" fill=\"" << Colour
             << "\" font-family=\"sans-serif\" text-anchor=\"middle\" font-size=\"";
        // The font size is scaled so that the capitals come out L.Height tall.
        Mm(L.Height / LabelCapitalsPerEm) << "\" ";
        // The translation carries the position, so scale(-1 1) flips the glyphs about their own
        // anchor. That is why x and y are 0 here.
        if (FShapes.Mirrored) {
            FOut << "transform=\"translate(";
            Mm(FShapes.CentreX + L.At.X) << ' ';
            Mm(FShapes.CentreY - L.At.Y) << ") scale(-1 1)\" x=\"0\" y=\"0\">";
        } else {
            FOut << "x=\"";
            Mm(FShapes.CentreX + L.At.X) << "\" y=\"";
            Mm(FShapes.CentreY - L.At.Y) << "\">";
        }
        FOut << XmlEscaped(L.Text) << "</text>\n";
    }

    void Segments(const std::vector<TSegment>& List) {
        for (const TSegment& L : List) {
            // Each segment starts a new subpath, so the segments need not join one another.
            FOut << 'M';
            Point(L.From);
            FOut << 'L';
            Point(L.To);
        }
    }

    TVectorText FOut;
    const TWheelShapes& FShapes;
};

}  // namespace

// WheelShapes runs before TSvgWriter is made, so an error it raises, such as an unusable label,
// comes before this writer puts any text into File.
void WriteSvg(TOutputFile& File, const TWheelDesign& Design, const TArtworkOptions& Options) {
    const TWheelShapes Shapes = WheelShapes(Design, Options);
    TSvgWriter(File, Shapes).Write(DesignSummary(Design, Options));
}

}  // namespace pulsedisc
