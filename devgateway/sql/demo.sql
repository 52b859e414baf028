-- Demo data of 科瓦水泥 (company code 1000) with two sales organisations.
-- Loaded once into a new database. Dates are relative to today (Taiwan time).
-- Passwords (demo/kova2026, chen/north2026, lin/south2026, huang/kova2026) as salted
-- PBKDF2-HMAC-SHA256 of their MD5 digests, 100000 rounds.

INSERT INTO companies (bukrs, name) VALUES ('1000', '科瓦水泥股份有限公司');

INSERT INTO sales_orgs (vkorg, bukrs, name) VALUES
    ('1100', '1000', '北區營業處'),
    ('1200', '1000', '南區營業處');

INSERT INTO users (user_id, user_name, password_hash, display_name, email, gender, vkorg) VALUES
    ('E10001', 'demo', 'pbkdf2-sha256$100000$vr1JGt57EkU5peiJKcGyNA==$hraA7IchXMHUFuaGk4gUkDJ0MDyAFer47vu7Fod47Zw=', '王小明', 'wang.xm@kova-cement.com.tw', 'M', '1100'),
    ('E10002', 'chen', 'pbkdf2-sha256$100000$O848ihjNCQ1igpoTa6xlzA==$VJCFUtuUURBdHk7o1bVrW3Eu4quiEBvg1kGlww3hi/k=', '陳美玲', 'chen.ml@kova-cement.com.tw', 'F', '1100'),
    ('E10003', 'lin', 'pbkdf2-sha256$100000$qkyFr/VE3HNO7awni8IExg==$R4xaU532kSg9wHhGKJyscY9GfLDklcrDXfmAZtRUO8k=', '林志豪', 'lin.ch@kova-cement.com.tw', 'M', '1200'),
    ('E10004', 'huang', 'pbkdf2-sha256$100000$/EXzU3zuBCzKHlCTM4ASbg==$ngJyH2Koe6GKRK8wOaycnnD3ZmD/y7mJhAPuRecvo7g=', '黃雅婷', 'huang.yt@kova-cement.com.tw', 'F', '1200');

INSERT INTO customers (kunnr, cust_id, name1, name2, city1, stceg, street, tel_number, tel_extens,
                       fax_number, fax_extens, loevm, lzone, bzirk, bukrs, vkorg, vstel, route,
                       credit_limit, credit_base) VALUES
    ('0000100001', 'C100001', '宏達營造股份有限公司', '台北工務所', '台北市', '12345675', '中山區民生東路二段100號', '02-25001234', '201', '02-25001235', '', '', 'Z001', 'N01', '1000', '1100', '1101', 'R11001', 5000000, 1200000),
    ('0000100002', 'C100002', '大興預拌混凝土有限公司', '', '新北市', '23456781', '五股區五權路18號', '02-22981111', '', '02-22981112', '', '', 'Z001', 'N01', '1000', '1100', '1102', 'R11002', 3000000, 2850000),
    ('0000100003', 'C100003', '永信建設股份有限公司', '桃園工地', '桃園市', '34567892', '蘆竹區南崁路一段66號', '03-3221000', '12', '', '', '', 'Z002', 'N02', '1000', '1100', '1101', 'R11003', 4000000, 500000),
    ('0000100004', 'C100004', '新竹聯合預拌廠股份有限公司', '', '新竹市', '45678903', '東區光復路二段300號', '03-5712345', '', '03-5712346', '', '', 'Z002', 'N02', '1000', '1100', '1101', 'R11004', 2500000, 300000),
    ('0000100005', 'C100005', '北基工程行', '', '基隆市', '56789014', '仁愛區忠一路5號', '02-24231234', '', '', '', '', 'Z001', 'N01', '1000', '1100', '1102', 'R11005', 300000, 0),
    ('0000100006', 'C100006', '三重建材行', '', '新北市', '67890125', '三重區重新路三段22號', '02-29871234', '', '02-29871235', '', '', 'Z001', 'N01', '1000', '1100', '1102', 'R11002', 800000, 100000),
    ('0000200001', 'C200001', '高雄港務工程股份有限公司', '', '高雄市', '78901236', '小港區中林路10號', '07-8011234', '305', '07-8011235', '', '', 'Z101', 'S01', '1000', '1200', '1201', 'R12001', 6000000, 1500000),
    ('0000200002', 'C200002', '南部預拌混凝土股份有限公司', '安平廠', '台南市', '89012347', '安平區建平路99號', '06-2991234', '', '06-2991235', '', '', 'Z102', 'S01', '1000', '1200', '1201', 'R12002', 3500000, 800000),
    ('0000200003', 'C200003', '屏東營造有限公司', '', '屏東縣', '90123458', '屏東市自由路200號', '08-7321234', '', '', '', '', 'Z102', 'S02', '1000', '1200', '1201', 'R12003', 1500000, 200000),
    ('0000200004', 'C200004', '嘉義建材行', '', '嘉義市', '01234564', '西區友愛路8號', '05-2361234', '', '05-2361235', '', '', 'Z103', 'S02', '1000', '1200', '1201', 'R12004', 600000, 50000),
    ('0000200005', 'C200005', '花蓮石材工程有限公司', '', '花蓮縣', '11223344', '吉安鄉中央路三段12號', '03-8521234', '', '', '', '', 'Z104', 'S03', '1000', '1200', '1202', 'R12005', 900000, 0);

INSERT INTO user_customers (user_id, kunnr)
    SELECT 'E10001', kunnr FROM customers WHERE vkorg = '1100';
INSERT INTO user_customers (user_id, kunnr) VALUES
    ('E10002', '0000100001'), ('E10002', '0000100002'), ('E10002', '0000100003');
INSERT INTO user_customers (user_id, kunnr)
    SELECT 'E10003', kunnr FROM customers WHERE vkorg = '1200';
INSERT INTO user_customers (user_id, kunnr) VALUES
    ('E10004', '0000200001'), ('E10004', '0000200002');

INSERT INTO materials (matnr, maktx, unit) VALUES
    ('101001', '卜特蘭I型水泥(散裝)', 'TO'),
    ('101002', '卜特蘭I型水泥(袋裝50kg)', 'BAG'),
    ('102001', '卜特蘭II型水泥(散裝)', 'TO'),
    ('103001', '高爐水泥(散裝)', 'TO'),
    ('103002', '高爐水泥(袋裝50kg)', 'BAG'),
    ('104001', '卜特蘭飛灰水泥(散裝)', 'TO'),
    ('105001', '水淬高爐爐石粉(散裝)', 'TO');

-- List prices, tax included, per ton or per bag.
INSERT INTO prices (vkorg, bzirk, inco1, auart, matnr, kbetr) VALUES
    ('1100', '', '', '', '101001', 2850),
    ('1100', '', '', '', '101002', 165),
    ('1100', '', '', '', '102001', 2950),
    ('1100', '', '', '', '103001', 2700),
    ('1100', '', '', '', '103002', 158),
    ('1100', '', '', '', '104001', 2650),
    ('1100', '', '', '', '105001', 1900),
    ('1100', '', 'EXW', '', '101001', 2750),
    ('1100', '', 'EXW', '', '103001', 2600),
    ('1100', 'N02', '', '', '101001', 2800),
    ('1100', '', '', 'ZOR2', '101001', 2950),
    ('1200', '', '', '', '101001', 2800),
    ('1200', '', '', '', '101002', 160),
    ('1200', '', '', '', '102001', 2900),
    ('1200', '', '', '', '103001', 2650),
    ('1200', '', '', '', '103002', 155),
    ('1200', '', '', '', '104001', 2600),
    ('1200', '', 'EXW', '', '101001', 2700),
    ('1200', 'S03', '', '', '101001', 2900);

INSERT INTO inco1 (inco1, bezei, sort) VALUES
    ('EXW', '廠交自提', 1),
    ('FCA', '轉運站交貨', 2),
    ('DAP', '送達工地', 3);

INSERT INTO inco2 (inco2, bezei) VALUES ('000', '一般');

INSERT INTO transports (trans_id, trans_name) VALUES
    ('01', '散裝罐車'),
    ('02', '袋裝貨車'),
    ('03', '船運'),
    ('04', '鐵路');

INSERT INTO order_types (ot_code, ot_name, order_type, bukrs, sort) VALUES
    ('ZOR', '一般訂單', '1', '1000', 1),
    ('ZOR2', '急單', '1', '1000', 2),
    ('ZOR3', '夜間出貨訂單', '1', '1000', 3),
    ('ZCQ', '年度合約', '2', '1000', 4),
    ('ZCOR', '合約出貨訂單', '2', '1000', 5),
    ('ZFD', '免費樣品', '0', '1000', 6);

INSERT INTO shipping_points (tvstz_id, vkorg, tvstz_name) VALUES
    ('1101', '1100', '苗栗竹南廠'),
    ('1102', '1100', '台北港轉運站'),
    ('1201', '1200', '高雄小港廠'),
    ('1202', '1200', '花蓮和平廠');

INSERT INTO plants (werks, vkorg, name) VALUES
    ('1100', '1100', '北區水泥廠'),
    ('1200', '1200', '南區水泥廠');

INSERT INTO routes (route, name) VALUES
    ('R11001', '台北市區'), ('R11002', '新北五股'), ('R11003', '桃園蘆竹'), ('R11004', '新竹東區'),
    ('R11005', '基隆仁愛'), ('R12001', '高雄小港'), ('R12002', '台南安平'), ('R12003', '屏東市區'),
    ('R12004', '嘉義西區'), ('R12005', '花蓮吉安'), ('R00001', '一般路線');

INSERT INTO notice_members (ngr_name, user_id, pernr, nachn, vorna, tel_number, tel_extens, fax_number,
                            fax_extens, mobile, head_shot, email, gender, type, sort) VALUES
    ('1100', 'E20001', '20001', '張', '志明', '037-581234', '101', '037-581200', '', '0912-345678', '', 'chang.cm@kova-cement.com.tw', 'M', '1', 1),
    ('1100', 'E20002', '20002', '許', '家豪', '037-581234', '102', '037-581200', '', '0922-456789', '', 'hsu.ch@kova-cement.com.tw', 'M', '1', 2),
    ('1100', 'E10002', '10002', '陳', '美玲', '02-27001234', '311', '', '', '0933-567890', '', 'chen.ml@kova-cement.com.tw', 'F', '0', 3),
    ('1100', 'E20003', '20003', '吳', '佩珊', '02-27001234', '315', '', '', '0955-678901', '', 'wu.ps@kova-cement.com.tw', 'F', '0', 4),
    ('1200', 'E21001', '21001', '蔡', '宗翰', '07-8711234', '201', '07-8711200', '', '0910-111222', '', 'tsai.th@kova-cement.com.tw', 'M', '1', 1),
    ('1200', 'E21002', '21002', '鄭', '淑芬', '07-8711234', '205', '', '', '0920-333444', '', 'cheng.sf@kova-cement.com.tw', 'F', '0', 2),
    ('1200', 'E10003', '10003', '林', '志豪', '07-3351234', '118', '', '', '0930-555666', '', 'lin.ch@kova-cement.com.tw', 'M', '0', 3);

INSERT INTO contracts (vbeln, auart, auarth, vkorg, kunnr, guebg, gueen)
    SELECT v.column1, 'ZCQ', 'ZCOR', v.column2, v.column3,
           strftime('%Y%m%d', 'now', '+8 hours', v.column4 || ' days'),
           strftime('%Y%m%d', 'now', '+8 hours', v.column5 || ' days')
    FROM (VALUES
        ('0040000001', '1100', '0000100001', '-60', '+300'),
        ('0040000002', '1100', '0000100001', '-400', '-35'),
        ('0040000003', '1100', '0000100003', '-20', '+160'),
        ('0040000004', '1200', '0000200001', '-90', '+270'),
        ('0040000005', '1200', '0000200002', '-30', '+60'),
        ('0040000006', '1100', '0000100001', '-120', '+45'),
        ('0040000007', '1100', '0000100001', '+15', '+380'),
        ('0040000008', '1100', '0000100003', '-45', '+120'),
        ('0040000009', '1100', '0000100004', '+7', '+200'),
        ('0040000010', '1200', '0000200001', '-150', '+30'),
        ('0040000011', '1200', '0000200001', '-500', '-120'),
        ('0040000012', '1200', '0000200002', '+20', '+400')) AS v;

INSERT INTO contract_items (vbeln, posnr, matnr, kbetr, zmeng, inco1, inco2, zterm, werks, vstel, route) VALUES
    ('0040000001', '000010', '101001', 2700, 800, 'DAP', '000', 'NT30', '1100', '1101', 'R11001'),
    ('0040000001', '000020', '103001', 2550, 500, 'DAP', '000', 'NT30', '1100', '1101', 'R11001'),
    ('0040000002', '000010', '101001', 2600, 120, 'DAP', '000', 'NT30', '1100', '1101', 'R11001'),
    ('0040000003', '000010', '102001', 2850, 240, 'EXW', '000', 'NT60', '1100', '1101', 'R11003'),
    ('0040000003', '000020', '101002', 150, 2000, 'EXW', '000', 'NT60', '1100', '1101', 'R11003'),
    ('0040000004', '000010', '101001', 2650, 1100, 'DAP', '000', 'NT30', '1200', '1201', 'R12001'),
    ('0040000005', '000010', '104001', 2500, 50, 'FCA', '000', 'NT30', '1200', '1201', 'R12002'),
    ('0040000004', '000020', '103001', 2550, 700, 'DAP', '000', 'NT30', '1200', '1201', 'R12001'),
    ('0040000006', '000010', '102001', 2900, 8, 'DAP', '000', 'NT30', '1100', '1101', 'R11001'),
    ('0040000007', '000010', '101001', 2750, 1000, 'DAP', '000', 'NT30', '1100', '1101', 'R11001'),
    ('0040000008', '000010', '103001', 2600, 5, 'EXW', '000', 'NT60', '1100', '1101', 'R11003'),
    ('0040000009', '000010', '104001', 2600, 300, 'DAP', '000', 'NT30', '1100', '1101', 'R11004'),
    ('0040000010', '000010', '104001', 2550, 6, 'FCA', '000', 'NT30', '1200', '1201', 'R12001'),
    ('0040000011', '000010', '101001', 2700, 400, 'DAP', '000', 'NT30', '1200', '1201', 'R12001'),
    ('0040000012', '000010', '101001', 2750, 900, 'FCA', '000', 'NT30', '1200', '1201', 'R12002');

-- Orders of the last weeks: open, partly delivered, closed (quantity = delivered).
INSERT INTO orders (vbeln, user_id, order_user_name, kunnr, vkorg, werks, auart, vgbel, matnr, arktx,
                    cmpre, kwmeng, fkimg, inco1, inco2, vstel, route, bstkd, ysdd, bzirk, zterm,
                    created_ms, audat)
    SELECT v.column1, v.column2, u.display_name, v.column3, c.vkorg, c.vkorg, v.column4, v.column5,
           v.column6, m.maktx, v.column7, v.column8, v.column9, v.column10, '000', c.vstel, c.route,
           v.column11, '', c.bzirk, 'NT30',
           -- Never later than an hour ago: today's time of day may be still to come.
           MIN(CAST(strftime('%s', date('now', '+8 hours', '-' || v.column12 || ' days')) AS INTEGER)
               - 28800 + v.column13, CAST(strftime('%s', 'now') AS INTEGER) - 3600) * 1000,
           ''
    FROM (VALUES
        ('0010000001', 'E10001', '0000100001', 'ZOR', '', '101001', 2850, 30, 0, 'DAP', '散裝罐車 ', 2, 33300),
        ('0010000002', 'E10001', '0000100001', 'ZOR', '', '103001', 2700, 45, 20, 'DAP', '散裝罐車 分兩車', 5, 52200),
        ('0010000003', 'E10001', '0000100002', 'ZOR', '', '101002', 165, 400, 400, 'EXW', '袋裝貨車 ', 9, 36300),
        ('0010000004', 'E10002', '0000100003', 'ZCOR', '0040000003', '102001', 2850, 60, 35, 'EXW', '散裝罐車 ', 12, 31200),
        ('0010000005', 'E10001', '0000100004', 'ZOR2', '', '104001', 2650, 25, 0, 'DAP', '散裝罐車 急件', 1, 58800),
        ('0010000006', 'E10001', '0000100005', 'ZOR', '', '101001', 2850, 15, 15, 'DAP', '散裝罐車 ', 20, 39600),
        ('0010000007', 'E10001', '0000100001', 'ZOR', '', '101001', 2850, 10, 10, 'DAP', '散裝罐車 ', 16, 30600),
        ('0010000008', 'E10002', '0000100002', 'ZOR', '', '103001', 2700, 30, 0, 'FCA', '船運 ', 0, 28800),
        ('0010000009', 'E10003', '0000200001', 'ZOR', '', '101001', 2800, 40, 20, 'DAP', '散裝罐車 ', 3, 34200),
        ('0010000010', 'E10003', '0000200002', 'ZOR', '', '104001', 2600, 20, 0, 'FCA', '散裝罐車 ', 6, 48600),
        ('0010000011', 'E10004', '0000200003', 'ZOR', '', '103002', 155, 300, 300, 'EXW', '袋裝貨車 ', 10, 40500),
        ('0010000012', 'E10003', '0000200001', 'ZCOR', '0040000004', '101001', 2650, 100, 60, 'DAP', '鐵路 ', 15, 37800)) AS v
    JOIN customers c ON c.kunnr = v.column3
    JOIN materials m ON m.matnr = v.column6
    JOIN users u ON u.user_id = v.column2;

UPDATE orders SET audat = strftime('%Y%m%d', created_ms / 1000, 'unixepoch', '+8 hours') WHERE audat = '';

INSERT INTO deliveries (vbeln, quantity, delivered_ms)
    SELECT vbeln, fkimg, created_ms + 86400000 FROM orders WHERE fkimg > 0;

INSERT OR REPLACE INTO counters (name, value) VALUES ('order', 10000012), ('board', 100), ('reply', 1000);

INSERT INTO push_notices (user_id, title, content, start_date, end_date, source_id, upload_image, type)
    SELECT v.column1, v.column2, v.column3,
           strftime('%Y/%m/%d %H:%M', 'now', '+8 hours', '-' || v.column4 || ' days'),
           strftime('%Y/%m/%d %H:%M', 'now', '+8 hours', '+30 days'), 'KOVA', '', v.column5
    FROM (VALUES
        ('', '科瓦水泥行動下單系統上線通知', '即日起可使用手機下單及查詢訂單。', 40, '0'),
        ('', '元旦連假出貨時間公告', '連假期間竹南廠僅上午出貨。', 36, '0'),
        ('', '台北港轉運站散裝倉保養', '保養期間散裝水泥改由竹南廠出貨。', 33, '0'),
        ('', '第一季水泥價格說明會', '請業務同仁協助通知客戶出席。', 30, '0'),
        ('', '高爐水泥供貨調整', '高爐水泥每日出貨量上限調整為 800 噸。', 27, '0'),
        ('', '春節期間出貨時間公告', '除夕至初三停止出貨，初四恢復正常。', 24, '0'),
        ('', '散裝罐車進廠安全規定', '進廠車輛須完成安全檢查並配戴安全帽。', 21, '0'),
        ('E10001', '訂單 0010000006 已出貨完畢', '北基工程行 卜特蘭I型水泥(散裝) 15 噸已全數出貨。', 19, '1'),
        ('', '系統維護公告', '週六 22:00 至 24:00 系統維護，暫停下單。', 14, '0'),
        ('', '南區營業處電話異動', '南區營業處總機改為 07-8711234。', 11, '0'),
        ('E10001', '訂單 0010000003 已出貨完畢', '大興預拌混凝土 卜特蘭I型水泥(袋裝50kg) 400 包已全數出貨。', 8, '1'),
        ('', '颱風期間出貨安排', '颱風警報發布期間暫停船運出貨。', 6, '0'),
        ('', '第二季水泥價格調整通知', '下月起散裝水泥每噸調整 50 元，合約價格不變。', 3, '0'),
        ('', '竹南廠夜間出貨試辦', '夜間出貨訂單請選擇訂單類型「夜間出貨訂單」。', 1, '0')) AS v;

INSERT INTO boards (board_id, board_name, description, vkorg, sort) VALUES
    ('B001', '公告事項', '公司與營業處公告', '', 1),
    ('B002', '北區業務交流', '北區營業處同仁交流', '1100', 2),
    ('B003', '南區業務交流', '南區營業處同仁交流', '1200', 3),
    ('B004', '工地現場照片', '工地與出貨現場照片分享', '', 4);

INSERT INTO board_messages (msg_id, board_id, user_id, content, photo, created_ms)
    SELECT v.column1, v.column2, v.column3, v.column4, '',
           (CAST(strftime('%s', 'now') AS INTEGER) - v.column5 * 3600) * 1000
    FROM (VALUES
        ('M0001', 'B001', 'E10002', '本週起竹南廠散裝出貨時間延長至晚上八點。', 200),
        ('M0002', 'B001', 'E10003', '南區營業處下週三盤點，當日下午暫停出貨。', 150),
        ('M0003', 'B002', 'E10001', '宏達營造台北工務所下週開始大量進料，請調度留意。', 120),
        ('M0004', 'B002', 'E10002', '永信建設桃園工地新增卸料口，司機請由南崁路進入。', 96),
        ('M0005', 'B002', 'E10001', '新竹聯合預拌詢問爐石粉報價，請協助提供。', 72),
        ('M0006', 'B003', 'E10003', '高雄港務工程合約量剩餘約一千噸。', 60),
        ('M0007', 'B004', 'E10001', '宏達營造基礎灌漿完成。', 30),
        ('M0008', 'B002', 'E10002', '北基工程行本月信用額度已調整。', 24),
        ('M0009', 'B002', 'E10001', '大興預拌下週一需要船運，請確認台北港排程。', 12),
        ('M0010', 'B002', 'E10002', '三重建材行新增袋裝需求。', 6),
        ('M0011', 'B002', 'E10001', '明日上午竹南廠有地磅校正。', 3),
        ('M0012', 'B002', 'E10002', '請各位更新行動下單系統至最新版本。', 1)) AS v;

INSERT INTO board_replies (remsg_id, msg_id, user_id, content, photo, created_ms)
    SELECT v.column1, v.column2, v.column3, v.column4, '',
           (CAST(strftime('%s', 'now') AS INTEGER) - v.column5 * 3600) * 1000
    FROM (VALUES
        ('R0001', 'M0003', 'E10002', '收到，已通知調度中心。', 110),
        ('R0002', 'M0003', 'E20001', '已排定每日兩車。', 100),
        ('R0003', 'M0005', 'E10002', '報價單已寄出。', 50)) AS v;

-- The site-photo board: enough messages for several pages, most with a photo. The photo
-- files (demo-*.jpg) are drawn by the gateway at start-up in the sizes given here: wide,
-- tall, square and panorama.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 36),
texts(k, t) AS (VALUES
    (0, '今天竹南廠出貨順利，散裝車隊準時到場。'),
    (1, '宏達營造台北工務所第三期灌漿，共進料 120 噸。'),
    (2, '工地入口施工中，司機請改走北側便道。'),
    (3, '永信建設桃園工地新卸料口啟用，照片供參考。'),
    (4, '雨後地面濕滑，卸料時請注意安全 🚧'),
    (5, '台北港船運到貨，袋裝水泥已入倉。'),
    (6, '新竹聯合預拌試用爐石粉，配比結果良好。'),
    (7, '夜間出貨試辦第一週，現場照明已加強。'),
    (8, '高雄港務工程基樁完成，感謝南區同仁支援。'),
    (9, '地磅校正完成，誤差在允許範圍內。'),
    (10, '請大家分享現場照片，方便調度掌握進度。'),
    (11, '三重建材行倉庫整修完成，可以恢復袋裝出貨。本週起每天上午九點至下午四點收貨，週六上午亦可收貨，請業務同仁轉告客戶。')),
sizes(k, w, h) AS (VALUES (0, 1200, 900), (1, 900, 1200), (2, 1080, 1080), (3, 1280, 720),
                          (4, 720, 1280), (5, 1600, 600))
INSERT INTO board_messages (msg_id, board_id, user_id, content, photo, photo_w, photo_h, created_ms)
    SELECT printf('M%04d', 12 + n.i), 'B004',
           CASE n.i % 5 WHEN 0 THEN 'E10001' WHEN 1 THEN 'E10002' WHEN 2 THEN 'E10003'
                        WHEN 3 THEN 'E10004' ELSE 'E20001' END,
           texts.t,
           CASE WHEN n.i % 4 = 0 THEN '' ELSE printf('demo-site-%d.jpg', n.i % 6) END,
           CASE WHEN n.i % 4 = 0 THEN 0 ELSE sizes.w END,
           CASE WHEN n.i % 4 = 0 THEN 0 ELSE sizes.h END,
           (CAST(strftime('%s', 'now') AS INTEGER) - (37 - n.i) * 1800) * 1000
    FROM n JOIN texts ON texts.k = n.i % 12 JOIN sizes ON sizes.k = n.i % 6
    ORDER BY n.i;

UPDATE board_messages SET photo = 'demo-site-3.jpg', photo_w = 1280, photo_h = 720
    WHERE msg_id = 'M0007';

INSERT INTO board_replies (remsg_id, msg_id, user_id, content, photo, photo_w, photo_h, created_ms)
    SELECT v.column1, v.column2, v.column3, v.column4, v.column5, v.column6, v.column7,
           (CAST(strftime('%s', 'now') AS INTEGER) - v.column8 * 60) * 1000
    FROM (VALUES
        ('R0004', 'M0048', 'E10001', '收到，明天上午再去現場看看。', '', 0, 0, 20),
        ('R0005', 'M0048', 'E10002', '補一張今天下午的照片。', 'demo-site-1.jpg', 900, 1200, 12),
        ('R0006', 'M0048', 'E10003', '👍 辛苦了', '', 0, 0, 5),
        ('R0007', 'M0047', 'E10001', '已轉告客戶。', '', 0, 0, 30),
        ('R0008', 'M0045', 'E20001', '調度中心已排車。', '', 0, 0, 60)) AS v;

INSERT INTO meta (key, value) VALUES ('seed', 'demo');
