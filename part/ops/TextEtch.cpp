// Etched text on parts: text features, their strokes from a stroke font, counters and order numbers.

#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/TextEtchData.h"
#include "part/ops/StrokeFont.h"
#include "platform/Numbers.h"
#include "platform/RoundedPi.h"
#include "platform/Transform2D.h"

#include <cmath>

// Turns text into path elements taken from a stroke font and placed by a centre and an angle. Each
// text feature holds its own copy of the text data; SetText and RefreshTextCounter change that
// copy and then call BuildTextStrokes, which redraws the strokes from it. A counter has to be
// formatted before its strokes are built. SetOrderNumber acts only while the part's order text
// flag is 1, so UpdateOrderTextFlag has to run after text features change.
void CTextEtchData::FormatCounter()
{
    if (!PartNumber)
        return;
    const int digits = NumDigits < 1 ? 1 : (NumDigits > 9 ? 9 : NumDigits);
    const long long m = (long long)(std::pow(10.0, digits) + 0.5);
    // Only the last digits are kept: 1234 with three digits gives 234. The remainder of a negative
    // value is negative in C++, so -5 with two digits is lifted to 95.
    long long v = CurValue % m;
    if (v < 0)
        v += m;
    std::u16string s;
    for (int i = 0; i < digits; ++i) {
        s.insert(s.begin(), char16_t(u'0' + v % 10));
        v /= 10;
    }
    Text = CString(s);
}

void CTextEtchData::AdvanceCounter()
{
    // CurRepeat counts the uses of the current value from 1. With Repeat 2, the first call raises
    // it to 2 and returns; the second makes it 3, so the value steps and the count restarts.
    if (++CurRepeat <= Repeat)
        return;
    CurValue += Increment;
    CurRepeat = 1;
    if (CurValue > End)
        CurValue = Start;
    FormatCounter();
}

void CTextEtchData::SetOrderPlaceholder()
{
    // Changes the text only; the strokes stay as they were until BuildTextStrokes runs.
    if (OrderNumber)
        Text = CString("**ORDER**");
}

bool CPartFeature::IsEditableText() const { return (Opt & FeatureFlag::Text) && EtchText && !EtchText->Complex; }

void CPartFeature::MakeTextFeature(const tarnex::part::CPartServices& services, const CTextEtchData& t, int process)
{
    Outline = 0;
    Opt |= FeatureFlag::Text;
    // An open path gets no offset contours and no centroid, so text takes no part in either.
    Open = 1;
    Type = uint8_t(process);
    EtchText = std::make_unique<CTextEtchData>(t);
    if (EtchText->PartNumber)
        EtchText->FormatCounter();
    BuildTextStrokes(services);
}

void CPartFeature::BuildTextStrokes(const tarnex::part::CPartServices& services)
{
    if (!IsEditableText())
        return;
    CStrokeFont font(EtchText->Font);
    if (font.Characters.IsEmpty())
        font = CStrokeFont(CString("SimpleFont"));
    // Checked before the list is cleared, so the old strokes survive when neither font has
    // characters.
    if (font.Characters.IsEmpty())
        return;
    VectorList.RemoveAll();
    const CTextEtchData& t = *EtchText;
    const double scale = t.Height / font.Height;
    const std::u16string& text = t.Text.Str();
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        // Each character takes one fixed cell in font units, so a space or a character without a
        // letter still moves the next one along.
        const double x0 = i * double(font.Width);
        if (text[i] == u' ')
            continue;
        const CAsciiLetter* letter = font.FindLetter(text[i]);
        if (!letter)
            letter = font.FindLetter(u'-');
        if (!letter)
            continue;
        if (i == 0) {
            X = Lead.LeadInStartX = float(letter->StartX * scale);
            Y = Lead.LeadInStartY = float(letter->StartY * scale);
        } else {
            auto move = std::make_unique<CVector>(float((x0 + letter->StartX) * scale), float(letter->StartY * scale));
            move->G = kMoveElement;
            VectorList.AddTail(std::move(move));
        }
        for (const CLetterStroke* s : letter->Strokes) {
            auto v = std::make_unique<CVector>(float((x0 + s->X) * scale), float(s->Y * scale));
            v->G = uint8_t(s->Type);
            v->CX = float((x0 + s->XC) * scale);
            v->CY = float(s->YC * scale);
            if (s->Feed != 0)
                v->F = s->Feed;
            if (s->Flags & CStrokeFont::kExactStop)
                v->Opts |= VectorFlag::ExactStop;
            if (s->Flags & CStrokeFont::kM67)
                v->Opts |= VectorFlag::M67;
            if (s->Flags & CStrokeFont::kM45)
                v->Opts |= VectorFlag::M45;
            if (s->Flags & CStrokeFont::kM36)
                v->Opts |= VectorFlag::M36;
            VectorList.AddTail(std::move(v));
        }
    }
    if (VectorList.IsEmpty())
        return;
    const double a = t.Angle / tarnex::kDegreesPerRadian;
    double gx = 0, gy = 0;
    if (t.OrderNumber) {
        // Order text starts 2.3325 heights before the centre whatever its length, so its start
        // stays put when a longer number replaces a shorter one.
        gx = t.CenterX - t.Height * 2.5 * 0.933 * std::cos(a);
        gy = t.CenterY - t.Height * 2.5 * 0.933 * std::sin(a) - scale * font.Height * 0.5;
    } else {
        // Half the block's width and height, turned by the angle, are taken off the centre to find
        // the lower left corner. A block 24 wide and 10 high at angle 0, centred on (100, 50),
        // starts at (88, 45).
        const double bx = n * scale * font.Width * 0.5, by = scale * font.Height * 0.5;
        gx = t.CenterX - (bx * std::cos(a) - by * std::sin(a));
        gy = t.CenterY - (bx * std::sin(a) + by * std::cos(a));
    }
    CTransform2D place;
    place.Set(1, gx, gy, t.Angle, 0);
    Transform(services, place);
    MergeCollinearArcs(services);
}

void CPartFeature::SetText(const tarnex::part::CPartServices& services, const CString& s)
{
    if (!IsEditableText() || s == EtchText->Text)
        return;
    EtchText->Text = s;
    BuildTextStrokes(services);
}

void CPartFeature::RefreshTextCounter(const tarnex::part::CPartServices& services)
{
    if (!IsEditableText() || !EtchText->PartNumber)
        return;
    EtchText->AdvanceCounter();
    BuildTextStrokes(services);
}

int CPartFeature::HasTextCounter() const { return (Opt & FeatureFlag::Text) && EtchText ? EtchText->PartNumber : 0; }

int CPartFeature::HasOrderText() const { return (Opt & FeatureFlag::Text) && EtchText ? EtchText->OrderNumber : 0; }

CPartFeature* CPart::AddTextFeature(const CTextEtchData& t, int process)
{
    auto f = std::make_unique<CPartFeature>();
    f->MakeTextFeature(Services(), t, process);
    CPartFeature* made = f.get();
    Features.AddHead(std::move(f));
    return made;
}

bool CPart::HasTextFeatures() const
{
    for (const CPartFeature* f : Features)
        if (f->Opt & FeatureFlag::Text)
            return true;
    return false;
}

bool CPart::HasCounterText() const
{
    for (const CPartFeature* f : Features)
        if (f->HasTextCounter())
            return true;
    return false;
}

void CPart::UpdateOrderTextFlag()
{
    HasOrderNumberText = 0;
    for (const CPartFeature* f : Features)
        if (f->HasOrderText())
            HasOrderNumberText = 1;
}

void CPart::SetOrderNumber(const CString& text)
{
    if (HasOrderNumberText != 1)
        return;
    // An empty number becomes a dash, so the order text does not vanish from the part.
    const CString s = text.IsEmpty() ? CString("-") : text;
    if (s == OrderText)
        return;
    OrderText = s;
    for (CPartFeature* f : Features)
        if (f->HasOrderText())
            f->SetText(Services(), s);
}
