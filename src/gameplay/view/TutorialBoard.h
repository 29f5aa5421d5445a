// The tutorial board object: the root of a tutorial template ("Map_Tutorial", "Map_Tutorial_pink"). It owns
// the Map_Tutorial with the script read from the template, binds it to the template's row view, scroll view
// and pointing finger, runs its frames, and lets go of the level manager, the command stack and the
// selection when it is destroyed.
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "gameplay/Map_Tutorial.h"
#include "gameplay/view/EndlessBoardView.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

class TutorialBoard : public engine::ComponentOf<TutorialBoard> {
  public:
    TutorialBoard() = default;
    TutorialBoard(const TutorialBoard& o);
    ~TutorialBoard() override;

    TutorialConfig Config;
    engine::Node* Finger = nullptr;  // the finger's node; its Animator holds one state per scripted merge

    // The board, bound to the template's views on first use.
    Map_Tutorial* Board();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::NodeMap& map) override { Remap(Finger, map); }

  private:
    void Bind();
    std::unique_ptr<Map_Tutorial> _map;
    std::unique_ptr<EndlessBoardView> _view;
    bool _bound = false;
};

// Reads a tutorial script; throws std::runtime_error naming the field for anything the board cannot play
// (a step without merges, a merge off its board or on a crossed-out cell, a cell that is not -9..9, 0
// excluded).
TutorialConfig ParseTutorialConfig(const nlohmann::json& json);

void RegisterTutorialComponents();
