// JSON templates -> node trees (the format is in FORMAT.md). A loaded Template is an inert tree: its
// components sleep until Instantiate copies it into a live tree. Broken files throw TemplateError naming the
// file, the node path and the field. The game plugs in text ids and its own component types.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/Color.h"
#include "engine/scene/Math.h"

namespace engine {

class Node;
class Component;
namespace detail {
struct TemplateBuilder;
}

class TemplateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a component factory sees: its settings and typed readers that throw with the full location.
class TemplateContext {
  public:
    TemplateContext(const nlohmann::json& json, std::string file, std::string nodePath, Node* node);
    const nlohmann::json& settings() const { return _json; }
    Node* node() const { return _node; }
    bool Has(const char* key) const;
    float GetFloat(const char* key, float def) const;
    int GetInt(const char* key, int def) const;
    bool GetBool(const char* key, bool def) const;
    std::string GetString(const char* key, const std::string& def = {}) const;
    Color GetColor(const char* key, Color def) const;
    Vec2 GetVec2(const char* key, Vec2 def) const;
    // A relative node path resolved once the whole tree exists; a path that matches nothing is an error.
    void Link(const char* key, std::function<void(Node*)> set);
    [[noreturn]] void Fail(std::string_view field, std::string_view message) const;

  private:
    friend struct detail::TemplateBuilder;
    const nlohmann::json& _json;
    std::string _file, _nodePath;
    Node* _node;
    std::vector<std::pair<std::string, std::function<void(Node*)>>>* _links = nullptr;
};

class Template {
  public:
    explicit Template(std::unique_ptr<Node> root, std::string path);
    ~Template();
    const Node& root() const { return *_root; }
    const std::string& path() const { return _path; }
    // A live copy under parent (components wake: Awake, OnEnable).
    Node* Instantiate(Node* parent) const;

  private:
    std::unique_ptr<Node> _root;
    std::string _path;
};

class TemplateLoader {
  public:
    using TextResolver = std::function<std::string(int id)>;
    using Factory = std::function<std::unique_ptr<Component>(TemplateContext& ctx)>;

    // Texts given by "textId" are looked up here (the engine knows no localization).
    static void SetTextResolver(TextResolver resolver);
    static std::string ResolveText(int id);
    // Adds or replaces a component type for the "type" field of component entries.
    static void RegisterComponent(const std::string& type, Factory factory);

    // Loads (and caches by path) a node template file.
    static std::shared_ptr<const Template> Load(const std::string& path);
    static void ClearCache();
    // Builds an inert tree from JSON text; `source` names it in error messages.
    static std::unique_ptr<Node> FromString(std::string_view json, const std::string& source);
    // Convenience: load and instantiate under parent.
    static Node* Instantiate(const std::string& path, Node* parent);
    // A scene file: {"roots": [node, ...]} or one node. The roots come back inert.
    static std::vector<std::unique_ptr<Node>> LoadSceneRoots(const std::string& path);
};

}  // namespace engine
