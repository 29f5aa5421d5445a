#!/usr/bin/env python3
# Writes Words/zh_words.json: the Chinese words of our own texts that a line must never split. Chinese puts
# no spaces between words and the text layout may break between any two characters, so the game keeps each
# listed word on one line ("继续", not "继/续"). The lexicon below holds the words of our texts, two to four
# characters each; the file keeps those that text_config.json's Chinese texts use, as the longest-first,
# left-to-right reading the game does finds them, so it stays small and follows the texts.
# Run: tools/gen-words.py resources (or tools/gen-resources.py for every generator)
import json
import os
import sys

MADE_BY = "tools/gen-words.py"
HERE = os.path.dirname(os.path.abspath(__file__))
TEXTS = os.path.join(os.path.dirname(HERE), "resources", "Localization", "text_config.json")
MAX_CHARS = 4  # the longest word the game looks for

# Grouped by subject; a word used by a new text is added here.
LEXICON = """
游戏 玩法 模式 经典 动态 生存 轻松 教程 关卡 下一关 过关 通关 棋盘 格子 数字 数字游戏 相邻 相同 配对 消除 消掉 消光
划掉 空格 末尾 开头 底部 堆积 落进 填满 整行 一行 一块 行数 对数 连消 添加 次数 添加次数 剩余 新数字 位置 刷新
倍率 分数 得分 最高 最高分 最佳 纪录 新纪录 用时 最快 时间 总游戏 加分 额外 合并 变成 之和 小于 等于 加起来
道具 提示 炸弹 撤销 交换 瞄准 复活 奖励 礼盒 礼物 转盘 幸运 进度条 进度 视频 短视频 观看 播放 到账 领取 全部
免费 每日 每天 今日 今天 明天 成就 解锁 排行榜 排名 全球 好友 邀请 分享 登录 退出 绑定 账号 游客 身份 设备 电脑
手机 云端 记录 保存 删除 恢复 永久 清除 验证码 网址 浏览器 邮件 程序 网页 地址 剪贴板 工具 安装 复制 连接 服务
失效 拒绝 等待 确认 确定 取消 继续 返回 主页 重新 开始 重新开始 再试 一次 下一步 跳过 重置 关闭 好的 暂停 设置
统计 音效 音乐 振动 主题 语言 系统 跟随 按钮 滚动 滑动 拇指 使用 条款 隐私 政策 每日提醒 提醒 风格 喜欢 随时
之后 更换 草地 粉色 花语 加载 离线 状态 联网 之前 当前 进入 累积 下去 最多 清空 足够 剩下 打乱 随之 提高 不断
逐渐 不停 结束 太满 第一 第二 它们 慢慢 感谢 反馈 我们 努力 好玩 知道 退出游戏 位置 恭喜 晋升 打开 已经 用完
暂时 没有 可以 稍后 马上 支持 还想 更多 早上 早餐 一局 大脑 清醒 正在 要不要 休息 一下 下午 充电 想你 回来
挑战 晚间 冲刺 睡前 放松 你好 完成 好几 一下子 点击 比拼 安全 现在 星星 意见 欢迎 直接 保护 任何 都能 保留
用完了 查看 首次 基本 神奇 比如 必须 左右 上下 对角 斜对角 跳过 所以 中间 只隔 隔着 连在 一起 消失 还有 不够
复制 卡住 告诉 点错 收回 上一步 创造 自己 动手 加油 掌握 享受 尽情 已获得 获胜 局数 不用 最长 还能 看到 以后
再说 只保存 这台 以及 无法 输入 请在 获取 验证 失败 确认 别丢 选一个 一个 两个 那个 这个 这些 一对 一份 一段
越高 值钱 每一对 两次 四次 之前 游戏结束 无路可走 连续 还是 尝试 继续尝试 换一个 腾出 空间 怎样 随机 怎样开始 你赢了
"""


def lexicon():
    words = []
    for w in LEXICON.split():
        if not 2 <= len(w) <= MAX_CHARS:
            sys.exit(f"gen-words: '{w}' is not two to {MAX_CHARS} characters")
        if w not in words:
            words.append(w)
    return words


def used_words(texts, words):
    # The reading the game does: in each run of ideographs, the longest listed word starting at each place.
    known = set(words)
    used = set()
    for t in texts:
        i = 0
        while i < len(t):
            for n in range(MAX_CHARS, 1, -1):
                if t[i:i + n] in known:
                    used.add(t[i:i + n])
                    i += n
                    break
            else:
                i += 1
    return sorted(used)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), "resources")
    with open(TEXTS, encoding="utf-8") as f:
        texts = [row["Chinese"] for row in json.load(f)["texts"] if row.get("Chinese")]
    words = used_words(texts, lexicon())
    os.makedirs(os.path.join(out, "Words"), exist_ok=True)
    with open(os.path.join(out, "Words", "zh_words.json"), "w", encoding="utf-8") as f:
        f.write('{\n  "words": [\n')
        f.write(",\n".join(f'    "{w}"' for w in words))
        f.write("\n  ]\n}\n")


if __name__ == "__main__":
    main()
