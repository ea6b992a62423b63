#include "uPdfFile.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "uErrors.h"
#include "uNumberText.h"
#include "uWheelShapes.h"

namespace pulsedisc {

namespace {

constexpr double PointsPerInch = 72;
// The most sectors filled, or segments stroked, as one path: a renderer holds a
// path's every edge at once, and a 100,000-cell track as one path takes it
// gigabytes at 600 dpi.
constexpr size_t MaxSectorsPerPath = 256;
constexpr size_t MaxSegmentsPerPath = 1024;
constexpr double PointsPerMm = PointsPerInch / MmPerInch;

// The calibration scale below the wheel.
constexpr double ScaleGapPt = 18;  // between the wheel and the scale
constexpr double BarGapPt = 24;    // from one bar's line to the next
constexpr double LongTickPt = 8, MiddleTickPt = 6, ShortTickPt = 4;
constexpr double ScaleLinePt = 0.4;  // the bars' and ticks' line width
constexpr double LabelSizePt = 8;
constexpr double LabelGapPt = 6;    // from a bar's end to its label
constexpr double LabelRoomPt = 40;  // kept right of the bars for the labels
constexpr double CaptionSizePt = 8;
constexpr double CaptionGapPt = 16;  // from the last bar to the caption's baseline
constexpr double ScaleHeightPt = LongTickPt + BarGapPt + CaptionGapPt + 4;
constexpr double MmBarLength = 50;   // millimetres
constexpr double InchBarLength = 2;  // inches
constexpr double ScaleWidthPt = InchBarLength * PointsPerInch + LabelRoomPt;
// A fitted page is at least this wide, so that the caption reads at its size.
constexpr double MinContentWidthPt = 360;

constexpr double A4WidthPt = 210 * PointsPerMm, A4HeightPt = 297 * PointsPerMm;
constexpr double LetterWidthPt = 8.5 * PointsPerInch, LetterHeightPt = 11 * PointsPerInch;

std::string PointsText(double Points) {
    return FormatFixed(Points / PointsPerMm, 1, 1) + " mm";
}

cairo_status_t WriteToFile(void* Closure, const unsigned char* Data, unsigned int Length) {
    return static_cast<TOutputFile*>(Closure)->Write(Data, Length) ? CAIRO_STATUS_SUCCESS
                                                                   : CAIRO_STATUS_WRITE_ERROR;
}

struct TSurfaceDeleter {
    void operator()(cairo_surface_t* S) const { cairo_surface_destroy(S); }
};
struct TContextDeleter {
    void operator()(cairo_t* C) const { cairo_destroy(C); }
};

void CheckStatus(cairo_status_t Status, TOutputFile& File) {
    if (Status == CAIRO_STATUS_SUCCESS) return;
    if (Status == CAIRO_STATUS_NO_MEMORY)
        RaiseError(TErrorKind::Memory, "Not enough memory to write the PDF");
    if (!File.Failed()) File.SetError(EIO);  // a write error is already recorded
}

class TPdfPainter {
public:
    TPdfPainter(cairo_t* Context, const TWheelShapes& Shapes, const TPdfLayout& Layout)
        : C(Context), S(Shapes), L(Layout) {}

    void Wheel() {
        cairo_save(C);
        cairo_translate(C, L.WheelLeft, L.WheelTop);
        cairo_scale(C, PointsPerInch, PointsPerInch);
        const bool Exact = S.Style == TExportStyle::Exact;
        if (S.InkBackground) {
            cairo_set_source_rgb(C, 0, 0, 0);
            cairo_rectangle(C, 0, 0, S.Side, S.Side);
            cairo_fill(C);
        }
        const double Ink = S.InkBackground ? 1 : 0;
        cairo_set_source_rgb(C, Ink, Ink, Ink);
        cairo_set_fill_rule(C, CAIRO_FILL_RULE_EVEN_ODD);
        // Neighbouring cells of a track filled as one sector: the same ink in
        // fewer curves. Each track is a path of its own, in pieces of a bounded
        // number of sectors: a renderer's memory grows with the largest path.
        size_t InPath = 0;
        for (size_t i = 0; i < S.Cells.size();) {
            TSector Run = S.Cells[i];
            for (++i; i < S.Cells.size() && S.Cells[i].OuterRadius == Run.OuterRadius &&
                      S.Cells[i].A0 == Run.A1 && S.Cells[i].A1 - Run.A0 < 180;
                 ++i)
                Run.A1 = S.Cells[i].A1;
            Sector(Run);
            const bool TrackEnds =
                i == S.Cells.size() || S.Cells[i].OuterRadius != Run.OuterRadius;
            if (++InPath == MaxSectorsPerPath || TrackEnds) {
                cairo_fill(C);
                InPath = 0;
            }
        }

        cairo_set_line_cap(C, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_width(C, Exact ? HairlineInches : S.PenWidth);
        Segments(S.Edges);
        if (Exact) cairo_set_source_rgb(C, 1, 0, 0);
        for (const double R : S.Circles) {
            cairo_new_sub_path(C);
            cairo_arc(C, S.CentreX, S.CentreY, R, 0, 2 * std::numbers::pi);
        }
        for (const TSector& Slot : S.Slots)
            Sector(Slot);
        cairo_stroke(C);
        // Blue, the engraving colour, on paper; clear on a negative's ink.
        if (Exact) cairo_set_source_rgb(C, Ink, Ink, 1);
        Segments(S.Marks);
        if (!S.Label.Text.empty()) Label();
        cairo_restore(C);
    }

    void Scale(const std::string& Caption) {
        cairo_save(C);
        cairo_set_source_rgb(C, 0, 0, 0);
        cairo_set_line_width(C, ScaleLinePt);
        cairo_set_line_cap(C, CAIRO_LINE_CAP_BUTT);
        cairo_select_font_face(C, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        const double X = L.ScaleLeft, Y1 = L.ScaleTop + LongTickPt, Y2 = Y1 + BarGapPt;
        Bar(X, Y1, MmBarLength * PointsPerMm, int(MmBarLength), 5, 10, "50 mm");
        Bar(X, Y2, InchBarLength * PointsPerInch, int(InchBarLength * 10), 5, 10, "2 in");

        // The caption at its size, or smaller to fit the page's width.
        const double Room = L.PageWidth - X - PdfMarginPt / 2;
        cairo_set_font_size(C, CaptionSizePt);
        cairo_text_extents_t Extents;
        cairo_text_extents(C, Caption.c_str(), &Extents);
        if (Extents.x_advance > Room && Extents.x_advance > 0)
            cairo_set_font_size(C, CaptionSizePt * Room / Extents.x_advance);
        cairo_move_to(C, X, Y2 + CaptionGapPt);
        cairo_show_text(C, Caption.c_str());
        cairo_restore(C);
    }

private:
    // A point of the wheel (inches from the centre, y up) in the square's coordinates.
    void Sector(const TSector& Cell) {
        const double Cx = S.CentreX, Cy = S.CentreY;
        if (Cell.IsRing()) {
            cairo_new_sub_path(C);
            cairo_arc(C, Cx, Cy, Cell.OuterRadius, 0, 2 * std::numbers::pi);
            cairo_new_sub_path(C);
            cairo_arc_negative(C, Cx, Cy, Cell.InnerRadius, 0, -2 * std::numbers::pi);
            cairo_close_path(C);
            return;
        }
        // cairo's angles turn clockwise on the page: the wheel's are negated. With
        // an edge offset the straight edges meet each arc at angles of its own.
        auto Radians = [](double Degrees) { return -Degrees * std::numbers::pi / 180; };
        const double Ro = Cell.OuterRadius, Ri = Cell.InnerRadius;
        cairo_new_sub_path(C);
        cairo_arc_negative(C, Cx, Cy, Ro, Radians(Cell.StartAt(Ro)), Radians(Cell.EndAt(Ro)));
        cairo_arc(C, Cx, Cy, Ri, Radians(Cell.EndAt(Ri)), Radians(Cell.StartAt(Ri)));
        cairo_close_path(C);
    }

    // Stroked in paths of a bounded number of segments.
    void Segments(const std::vector<TSegment>& List) {
        for (size_t i = 0; i < List.size(); ++i) {
            const TSegment& Seg = List[i];
            cairo_move_to(C, S.CentreX + Seg.From.X, S.CentreY - Seg.From.Y);
            cairo_line_to(C, S.CentreX + Seg.To.X, S.CentreY - Seg.To.Y);
            if ((i + 1) % MaxSegmentsPerPath == 0) cairo_stroke(C);
        }
        cairo_stroke(C);
    }

    // The label centred on its place, its letters flipped when the drawing is.
    void Label() {
        cairo_save(C);
        cairo_select_font_face(C, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(C, S.Label.Height / LabelCapitalsPerEm);
        cairo_text_extents_t Extents;
        cairo_text_extents(C, S.Label.Text.c_str(), &Extents);
        cairo_translate(C, S.CentreX + S.Label.At.X, S.CentreY - S.Label.At.Y);
        if (S.Mirrored) cairo_scale(C, -1, 1);
        cairo_move_to(C, -Extents.x_advance / 2, 0);
        cairo_show_text(C, S.Label.Text.c_str());
        cairo_restore(C);
    }

    // A bar of Length points with Ticks + 1 ticks hanging above it, longer every
    // Middle and Long ticks, and its label beyond its end.
    void Bar(double X, double Y, double Length, int Ticks, int Middle, int Long,
             const char* Label) {
        cairo_move_to(C, X, Y);
        cairo_line_to(C, X + Length, Y);
        for (int i = 0; i <= Ticks; ++i) {
            const double Tick = i % Long == 0     ? LongTickPt
                                : i % Middle == 0 ? MiddleTickPt
                                                  : ShortTickPt;
            const double Tx = X + Length * i / Ticks;
            cairo_move_to(C, Tx, Y + ScaleLinePt / 2);
            cairo_line_to(C, Tx, Y - Tick);
        }
        cairo_stroke(C);
        cairo_set_font_size(C, LabelSizePt);
        cairo_move_to(C, X + Length + LabelGapPt, Y);
        cairo_show_text(C, Label);
    }

    cairo_t* C;
    const TWheelShapes& S;
    const TPdfLayout& L;
};

TPdfLayout LayoutFor(double WheelSide, TPdfPage Page) {
    TPdfLayout L;
    L.WheelSide = WheelSide;
    const double BlockWidth = std::max(WheelSide, ScaleWidthPt);
    const double BlockHeight = WheelSide + ScaleGapPt + ScaleHeightPt;
    if (Page == TPdfPage::Fit) {
        L.PageWidth = std::max(BlockWidth, MinContentWidthPt) + 2 * PdfMarginPt;
        L.PageHeight = BlockHeight + 2 * PdfMarginPt;
        L.WheelLeft = (L.PageWidth - WheelSide) / 2;
        L.WheelTop = PdfMarginPt;
    } else {
        const bool A4 = Page == TPdfPage::A4;
        L.PageWidth = A4 ? A4WidthPt : LetterWidthPt;
        L.PageHeight = A4 ? A4HeightPt : LetterHeightPt;
        // A page too small for the wheel is a file that cannot be made as
        // asked, refused before a byte is written, like every other failure
        // of the writer (CheckStatus).
        if (BlockWidth > L.PageWidth - 2 * PdfMarginPt ||
            BlockHeight > L.PageHeight - 2 * PdfMarginPt)
            RaiseError(TErrorKind::File,
                       "The wheel (" + PointsText(WheelSide) +
                           " with its scale below) does not fit on " + (A4 ? "A4" : "Letter") +
                           " paper (" + PointsText(L.PageWidth) + " x " + PointsText(L.PageHeight) +
                           ", " + PointsText(PdfMarginPt) +
                           " margins); choose the page fitted to the wheel");
        L.WheelLeft = (L.PageWidth - WheelSide) / 2;
        L.WheelTop = (L.PageHeight - WheelSide) / 2;
        if (L.WheelTop + BlockHeight > L.PageHeight - PdfMarginPt)
            L.WheelTop = (L.PageHeight - BlockHeight) / 2;
    }
    L.ScaleLeft = (L.PageWidth - BlockWidth) / 2;
    if (Page == TPdfPage::Fit && BlockWidth < MinContentWidthPt) L.ScaleLeft = PdfMarginPt;
    L.ScaleTop = L.WheelTop + WheelSide + ScaleGapPt;
    return L;
}

}  // namespace

TPdfLayout PdfLayout(const TWheelDesign& Design, const TArtworkOptions& Options, TPdfPage Page) {
    return LayoutFor(WheelShapes(Design, Options).Side * PointsPerInch, Page);
}

void WritePdf(TOutputFile& File, const TWheelDesign& Design, const TArtworkOptions& Options,
              TPdfPage Page) {
    const TWheelShapes Shapes = WheelShapes(Design, Options);
    const TPdfLayout Layout = LayoutFor(Shapes.Side * PointsPerInch, Page);
    std::unique_ptr<cairo_surface_t, TSurfaceDeleter> Surface(cairo_pdf_surface_create_for_stream(
        WriteToFile, &File, Layout.PageWidth, Layout.PageHeight));
    CheckStatus(cairo_surface_status(Surface.get()), File);
    const std::string Summary = DesignSummary(Design, Options);
    cairo_pdf_surface_set_metadata(Surface.get(), CAIRO_PDF_METADATA_TITLE, Summary.c_str());
    cairo_pdf_surface_set_metadata(Surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                   "Pulsedisc Generator");
    {
        std::unique_ptr<cairo_t, TContextDeleter> Context(cairo_create(Surface.get()));
        TPdfPainter Painter(Context.get(), Shapes, Layout);
        Painter.Wheel();
        Painter.Scale(Summary);
        CheckStatus(cairo_status(Context.get()), File);
    }
    cairo_surface_finish(Surface.get());
    CheckStatus(cairo_surface_status(Surface.get()), File);
}

}  // namespace pulsedisc
