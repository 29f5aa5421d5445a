// Base of every configuration record and table. A table keeps its records keyed by ID in the order they
// were added (the first record with a key wins), hands out stable pointers to them, and runs the post-load
// step that derives typed fields from text fields.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "foundation/config/ConfigParse.h"

class ResourceObject;

class ConfigDataBase {
  public:
    virtual ~ConfigDataBase() = default;
    virtual uint32_t Key() const { return 0; }
    // Derives typed fields from text fields after loading; throws ConfigFieldError on a bad text field.
    virtual void DeserializeMember() {}
    // Reads the record's fields from its resource object (throws ResourceError).
    virtual void ReadFields(const ResourceObject&) {}
};

template <class Record>
class ConfigBase {
  public:
    using RecordType = Record;
    virtual ~ConfigBase() = default;

    // Adds the record under its key unless that key is already present; true when it was added.
    bool AddData(Record data) {
        uint32_t key = data.Key();
        if (_index.count(key)) return false;
        m_Datas.push_back(std::move(data));
        _index.emplace(key, &m_Datas.back());
        return true;
    }

    const Record* GetData(uint32_t key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : it->second;
    }
    Record* GetData(uint32_t key) {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : it->second;
    }

    // All records in the order they were added. Built on the first call and kept: the same list comes back
    // every time, and records added later do not appear in it.
    const std::vector<const Record*>& GetDataList() const {
        if (!_list) {
            _list.emplace();
            _list->reserve(m_Datas.size());
            for (const Record& r : m_Datas) _list->push_back(&r);
        }
        return *_list;
    }

    size_t Count() const { return m_Datas.size(); }

    virtual void DeserializeDataMember() {
        for (Record& r : m_Datas) {
            try {
                r.DeserializeMember();
            } catch (ConfigFieldError& e) {
                e.SetKey(r.Key());  // the loader names the record in its message
                throw;
            }
        }
    }

    // Table members stored next to the records (DataCount, MaxID); none by default.
    virtual void ReadTableMembers(const ResourceObject&) {}

  protected:
    // A deque keeps records in insertion order and never moves them, so pointers handed out stay valid.
    std::deque<Record> m_Datas;
    std::unordered_map<uint32_t, Record*> _index;
    mutable std::optional<std::vector<const Record*>> _list;
};
