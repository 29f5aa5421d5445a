// Engine benchmarks: a frame (update + software rendering at 720 x 1280) of a ~300-node interface, unchanged,
// changing every frame, and on the plain reference drawing; and a virtualised scroll view of 2000 rows x 9
// cells scrolled one row per frame with a pool of 25 row nodes. Frame-time percentiles are printed as
// counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Anchors and pivot all sit at the top-left corner, so pos is the offset from the parent's
// top-left to the node's own, with negative y going down. Both anchors are the same point, which
// makes sizeDelta the plain size.
Node* Place(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = parent->CreateChild(name);
    n->rect().SetAnchors({0, 1}, {0, 1});
    n->rect().SetPivot({0, 1});
    n->rect().SetAnchoredPosition(pos);
    n->rect().SetSizeDelta(size);
    return n;
}

// 30 panels of 10 nodes: a background, five icons and four texts.
void BuildInterface(Node* canvas) {
    for (int p = 0; p < 30; ++p) {
        // Three columns of 240 by ten rows of 128 fill 720 x 1280 exactly. The row comes from
        // integer division: panel 7 is column 1, row 2, at {240, -256}.
        Node* panel =
            Place(canvas, "Panel" + std::to_string(p), {float(p % 3) * 240, -float(p / 3) * 128}, {236, 124});
        panel->AddComponent<Image>()->SetColor(Color(0.2f, 0.3f, 0.5f + p * 0.01f, 1));
        for (int i = 0; i < 5; ++i)
            Place(panel, "Icon" + std::to_string(i), {4 + i * 46.0f, -4}, {40, 40})
                ->AddComponent<Image>()
                ->SetColor(Color(1, 0.8f, 0.2f, 0.9f));
        // Texts form a 2 x 2 grid under the icons: text 3 lands at {120, -84} and ends at {232,
        // -118}, still inside the 236 x 124 panel.
        for (int t = 0; t < 4; ++t) {
            auto* text = Place(panel, "Text" + std::to_string(t),
                               {4 + (t % 2) * 116.0f, -48 - (t / 2) * 36.0f}, {112, 34})
                             ->AddComponent<Text>();
            text->SetText(t == 0 ? "Score <b>" + std::to_string(p * 100) + "</b>"
                                 : "Lv " + std::to_string(t));
            text->SetFontSize(24);
            text->SetColor(Color(1, 1, 1, 1));
        }
    }
}

// Per-frame wall times, reported as median and 99th percentile in milliseconds.
struct FrameTimes {
    std::vector<double> ms;
    template <class F>
    void Time(F&& frame) {
        auto t0 = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    void Report(benchmark::State& state) {
        // With no samples the indexes below would read past an empty vector.
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        // Integer index into the sorted times: 200 frames give ms[198] here and ms[100] for the
        // median, the upper of the middle two.
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
};

// changing: one panel changes colour every frame, so the frame differs from the last and is drawn in full.
void InterfaceBench(benchmark::State& state, bool fast, bool changing) {
    HeadlessConfig cfg;
    cfg.fastDrawing = fast;
    HeadlessHost host(cfg);
    Node* canvas = host.world().CreateScene("S")->CreateRoot("UIRoot");
    canvas->AddComponent<Canvas>();
    BuildInterface(canvas);
    // BuildInterface puts only panels directly under the canvas, so child 7 is Panel7, and this is
    // its background: the icons' images sit on child nodes.
    Image* blink = canvas->GetChild(7)->GetComponent<Image>();
    host.Frame();  // first frame fills the texture caches
    FrameTimes times;
    int n = 0;
    for (auto _ : state) {
        // Red on odd frames, blue on even ones, so no two frames in a row match. The change is
        // made before the timed call and stays out of the percentiles.
        if (changing) blink->SetColor(++n % 2 ? Color(0.9f, 0.2f, 0.2f, 1) : Color(0.2f, 0.3f, 0.6f, 1));
        times.Time([&] { host.Frame(); });
    }
    times.Report(state);
    state.counters["nodes"] = 1 + 30 * 10;
    state.counters["textures"] = host.renderer()->CachedTextureCount();
}

void BM_InterfaceFrame300Nodes(benchmark::State& state) {
    InterfaceBench(state, true, false);
}
void BM_InterfaceFrame300Nodes_Changing(benchmark::State& state) {
    InterfaceBench(state, true, true);
}
// Drawn with the changing panel, so its counterpart is the _Changing run, not the unchanged one.
void BM_InterfaceFrame300Nodes_PlainDrawing(benchmark::State& state) {
    InterfaceBench(state, false, true);
}
BENCHMARK(BM_InterfaceFrame300Nodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterfaceFrame300Nodes_Changing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterfaceFrame300Nodes_PlainDrawing)->Unit(benchmark::kMillisecond);

// The recycling row view: rows are placed and re-bound only when the first visible row changes.
struct RowView {
    // A 1280-high view over 60-high rows touches at most 23 of them, so 25 nodes cover any scroll
    // position.
    static constexpr int kRows = 2000, kCols = 9, kPool = 25;
    static constexpr float kRowH = 60, kCellW = 80;
    Node* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Node*> rows;
    std::vector<std::vector<Text*>> texts;
    // No valid row number, so the first Layout always binds the pool.
    int first = -1;

    void Build(Node* canvas) {
        Node* view = Place(canvas, "Scroll View", {0, 0}, {720, 1280});
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->movementType = MovementType::Clamped;
        scroll->inertia = false;
        // The content has the full height of 2000 rows (120000) although only 25 row nodes exist.
        content = Place(view, "Content", {0, 0}, {720, kRows * kRowH});
        scroll->content = content;
        for (int r = 0; r < kPool; ++r) {
            Node* row = Place(content, "Row", {0, 0}, {720, kRowH});
            // Kept parallel to rows: texts[i][c] is the number in column c of rows[i].
            texts.emplace_back();
            for (int c = 0; c < kCols; ++c) {
                Node* cell = Place(row, "Cell", {c * kCellW, 0}, {kCellW - 4, kRowH - 4});
                cell->AddComponent<Image>()->SetColor(Color(0.9f, 0.9f, 0.95f, 1));
                auto* t = Place(cell, "Num", {0, 0}, {kCellW - 4, kRowH - 4})->AddComponent<Text>();
                t->SetFontSize(36);
                t->SetAlignment(TextAnchor::MiddleCenter);
                t->SetColor(Color(0.1f, 0.1f, 0.2f, 1));
                texts.back().push_back(t);
            }
            rows.push_back(row);
        }
        // The listener holds this pointer, so the view must stay at its address while the scroll
        // rect can call it. ScrollBench relies on this event and never calls Layout itself.
        scroll->onValueChanged.AddListener([this](Vec2) { Layout(); });
        Layout();
    }
    void Layout() {
        // Content moves up as y grows: y = 150 gives first row 2. At -60 or lower the row, and
        // with it the pool index, would turn negative, so y has to stay above that.
        int f = static_cast<int>(content->rect().anchoredPosition().y / kRowH);
        if (f == first) return;
        first = f;
        for (int i = 0; i < kPool; ++i) {
            int data = first + i;
            // Going from first row 0 to 1, data row 25 takes over rows[0], which data row 0 has
            // just left; the other 24 nodes get the same place and text again.
            Node* row = rows[data % kPool];  // a row keeps its data while it stays in sight
            // Near the end the pool reaches past the data: with first row 1978, rows 2000 to 2002
            // do not exist and their nodes are hidden.
            bool show = data < kRows;
            row->SetActive(show);
            if (!show) continue;
            row->rect().SetAnchoredPosition({0, -data * kRowH});
            // Digits 1 to 9 computed from the position, the same in every run: row 1, column 2
            // gives (7 + 6) % 9 + 1 = 5.
            for (int c = 0; c < kCols; ++c)
                texts[data % kPool][c]->SetText(std::to_string((data * 7 + c * 3) % 9 + 1));
        }
    }
};

void ScrollBench(benchmark::State& state, bool render, bool fast = true) {
    HeadlessConfig cfg;
    cfg.render = render;
    cfg.fastDrawing = fast;
    HeadlessHost host(cfg);
    Node* canvas = host.world().CreateScene("S")->CreateRoot("UIRoot");
    canvas->AddComponent<Canvas>();
    RowView view;
    view.Build(canvas);
    host.Frame();
    float y = 0;
    FrameTimes times;
    for (auto _ : state) {
        y += RowView::kRowH;
        // The last whole-row step is 1978 * 60 = 118680, just short of the scroll end at 120000 -
        // 1280 = 118720. The jump back to the top re-binds the whole pool and is timed like any
        // other frame.
        if (y > (RowView::kRows - 22) * RowView::kRowH) y = 0;
        view.content->rect().SetAnchoredPosition({0, y});
        times.Time([&] { host.Frame(); });
    }
    times.Report(state);
    // A row node plus nine cells with a text node each makes 19, times 25 rows: 475 nodes.
    state.counters["row_nodes"] = RowView::kPool * (1 + 2 * RowView::kCols);
}

void BM_ScrollView2000Rows_UpdateOnly(benchmark::State& state) {
    ScrollBench(state, false);
}
void BM_ScrollView2000Rows_WithRendering(benchmark::State& state) {
    ScrollBench(state, true);
}
void BM_ScrollView2000Rows_PlainDrawing(benchmark::State& state) {
    ScrollBench(state, true, false);
}
// Reported in microseconds, unlike the two rendered runs below, which use milliseconds.
BENCHMARK(BM_ScrollView2000Rows_UpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollView2000Rows_WithRendering)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollView2000Rows_PlainDrawing)->Unit(benchmark::kMillisecond);
}  // namespace
