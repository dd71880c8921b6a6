#pragma once

// A small bank for the search: question ids in the order written (1 肺炎链球菌 … 8 哮喘).
// Chapter 3 holds three single-answer questions and a case of two (numbered 1-3, 4.1, 4.2);
// chapter 4 opens with a shared-option group (1.1, 1.2) followed by a single question (2).
inline const char* const kSearchFixture = R"(
[part] 内科学
[section] 呼吸系统
[chapter] 肺炎
[group 3]
q: 肺炎链球菌肺炎首选的抗生素是
A: 青霉素G
B: 红霉素
answer: A
explain: 青霉素仍是首选，与哮鸣音无关。
q: 动脉血氧分压P<sub>a</sub>O<sub>2</sub>&nbsp;降低见于
A: 通气不足
B: 贫血
answer: A
explain: 见于呼吸衰竭。
q: 题干含 "引号" 与 NEAR(甲 乙) 和 a*b - c
A: 选项一
B: 选项二
answer: A
explain: 无
[group 10]
text: 患者男，65岁，咳嗽咳痰
q: 最可能的诊断是
A: 慢性支气管炎
B: 肺癌
answer: A
explain: 老年吸烟者
q: 下一步检查
A: 胸部CT
B: 血常规
answer: A
explain: 胸部ＣＴ可明确
[chapter] 哮喘
[group 11 opnum=3]
text: A．沙丁胺醇<br>B．布地奈德<br>C．孟鲁司特
q: 急性发作首选
answer: A
explain: 沙丁胺醇起效快
q: 长期控制首选
answer: B
explain: 吸入激素
[group 3]
q: 哮喘的典型体征是
A: 呼气相哮鸣音
B: 湿啰音
answer: A
explain: 哮鸣音是哮喘的典型体征，沙丁胺醇可缓解。
)";
