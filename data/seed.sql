-- The first rows of MIRELO.DAT (compiled into mkdata): the fixed login user,
-- the settings with their defaults, and the job-number seed.

-- The one user. PASS_WD is the stored form of the empty password (four zero
-- digits), so that the first login takes an empty password.
INSERT INTO M_USER (USR_ID, PASS_WD, USR_TP, UD_DT) VALUES ('!QUORNSYS!', '0000', 0, NULL);
INSERT INTO M_USRDETAIL (USR_ID, ALW_OP) VALUES ('!QUORNSYS!', '*');

-- Settings ('SYSTEM' rows), published at login under their SYS_ID. Colours
-- are stored as the original's integers (blue-green-red order).
CREATE TEMP TABLE SEED_SETTING (SYS_ID TEXT, REC_CT TEXT, REMARK TEXT);
INSERT INTO SEED_SETTING (SYS_ID, REC_CT, REMARK) VALUES
  ('MRL_BACKDAYS', '180', '計画表示の開始（本日より前の日数）'),
  ('MRL_FOREDAYS', '365', '計画表示の終了（本日より後の日数）'),
  ('MRL_STARTOFWEEK', '0', '月表示の週の始まり（0 日曜 ～ 6 土曜）'),
  ('MRL_GANTT_COLOR_NORMAL', '8388608', 'ガント色：通常'),
  ('MRL_GANTT_COLOR_INTRANS', '8421376', 'ガント色：仕掛中'),
  ('MRL_GANTT_COLOR_OUTLIMIT', '255', 'ガント色：完了期限遅れ'),
  ('MRL_GANTT_COLOR_SELECT', '65535', 'ガント色：選択'),
  ('MRL_GANTT_COLOR_LINKED', '16711935', 'ガント色：関連するジョブ'),
  ('MRL_GANTT_COLOR_TARGET', '16776960', 'ガント色：変更可能'),
  ('MRL_GANTT_COLOR_NOTARGET', '8421504', 'ガント色：変更不可'),
  ('MRL_GANTT_COLOR_DFRAME', '16777215', 'ガント色：稼働枠(昼)'),
  ('MRL_GANTT_COLOR_NFRAME', '12632256', 'ガント色：稼働枠(夜)'),
  ('MRL_GANTT_COLOR_LINE', '16711935', 'ガント色：接続線'),
  ('MRL_GANTT_COLOR_NEWORDER', '128', 'ガント色：新規投入ジョブ'),
  ('MRL_GANTT_COLOR_MARK', '32896', 'ガント色：要注意ジョブ'),
  ('MRL_GANTT_COLOR_SEQERR', '8421376', 'ガント色：工程順序不正'),
  -- The job-number seed: REC_CT is the two-digit year of the numbers handed
  -- out, REMARK the last letter counter. '00' is below every later year and
  -- 'ZZZ' is followed by 'AAAA', so the first number is yy-AAAA, as when the
  -- row is created at first use.
  ('MRL_NUMBER_SEED', '00', 'ZZZ');

INSERT INTO M_SYSTEM (SYS_ID, REC_TP, REC_CT, REMARK, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR)
  SELECT SYS_ID, 'SYSTEM', REC_CT, REMARK,
         strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'), NULL,
         strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'), 'mkdata', NULL, NULL
  FROM SEED_SETTING;
DROP TABLE SEED_SETTING;
