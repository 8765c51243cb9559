<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>TForm1</name>
    <message>
        <source>Thermally Stimulated Current Technique ( TSC法 ) </source>
        <translation>Thermally Stimulated Current Technique ( TSC ) </translation>
    </message>
    <message>
        <source>計 算</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>計算結果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>パラメータ</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>活性化エネルギー&#x3000;Ｅｔ</source>
        <translation>Activation energy Et</translation>
    </message>
    <message>
        <source>[ eV ]</source>
        <translation>[ eV ]</translation>
    </message>
    <message>
        <source>脱出周波数&#x3000;νｔ</source>
        <translation>Escape frequency νt</translation>
    </message>
    <message>
        <source>[ Hz ]</source>
        <translation>[ Hz ]</translation>
    </message>
    <message>
        <source>トラップの面密度&#x3000;Ｎｔ</source>
        <translation>Trap density Nt</translation>
    </message>
    <message>
        <source>[ cm-2 ]</source>
        <translation>[ cm-2 ]</translation>
    </message>
    <message>
        <source>開始温度&#x3000;Ｔｏ</source>
        <translation>Start temperature To</translation>
    </message>
    <message>
        <source>[ K ]</source>
        <translation>[ K ]</translation>
    </message>
    <message>
        <source>終了温度&#x3000;Ｔｅ</source>
        <translation>End temperature Te</translation>
    </message>
    <message>
        <source>昇温率&#x3000;β</source>
        <translation>Heating rate β</translation>
    </message>
    <message>
        <source>[ K/min ]</source>
        <translation>[ K/min ]</translation>
    </message>
    <message>
        <source>電極面積&#x3000;Ｓ</source>
        <translation>Electrode area S</translation>
    </message>
    <message>
        <source>[ mm2 ]</source>
        <translation>[ mm2 ]</translation>
    </message>
    <message>
        <source>実 行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>処理中</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>グ ラ フ</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>ピーク温度 [ K ]</source>
        <translation>Peak temperature [ K ]</translation>
    </message>
    <message>
        <source>ピーク電流 [ A ]</source>
        <translation>Peak current [ A ]</translation>
    </message>
    <message>
        <source>設 定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>積分精度</source>
        <translation>Integration step</translation>
    </message>
    <message>
        <source>変 更</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>※ 基本的に変更しなくても構いません。</source>
        <translation>* You normally need not change this.</translation>
    </message>
    <message>
        <source>値を小さくすれば精度は上がりますが、処理時間が長くなります。</source>
        <translation>A smaller value is more accurate but takes longer.</translation>
    </message>
    <message>
        <source>温度間隔</source>
        <translation>Temperature interval</translation>
    </message>
    <message>
        <source>※ 計算する温度範囲の間隔を指定できます。</source>
        <translation>* The interval between the temperatures listed.</translation>
    </message>
    <message>
        <source>あまり小さい値を入力すると計算結果が見づらくなります。</source>
        <translation>A very small value makes the results hard to read.</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>実行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>計算結果を保存</source>
        <translation>Save results</translation>
    </message>
    <message>
        <source>デフォルトパラメータ</source>
        <translation>Default parameters</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>更新履歴等</source>
        <translation>History</translation>
    </message>
    <message>
        <source>計算実行</source>
        <translation>Run calculation</translation>
    </message>
    <message>
        <source>オールクリア</source>
        <translation>Clear all</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>更新履歴</source>
        <translation>History</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&#x3000;
&#x3000;&#x3000;この度は、TSC法による熱刺激放出電流特性の計算プログラムをダウンロード
&#x3000;していただき、誠にありがとうございます。このプログラムは、研究室のゼミの
&#x3000;課題として作成したものです。まだ開発途中ですが、今後より使いやすくなるよう
&#x3000;バージョンアップしていく予定です。温かい目で見守っていただければ幸いです。
&#x3000;&#x3000;このプログラムはフリーウェアです。このプログラムを使用したことにより生じ
&#x3000;たいかなる損害についても、製作者は一切の責任を負いません。

&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;tscsim プロジェクト&#x3000;&#x3000;&#x3000;開発チーム&#x3000;
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;tscsim 開発室&#x3000;&#x3000;&#x3000;&#x3000;tscsim&#x3000;開発チーム&#x3000;一同


&#x3000;・更新履歴
&#x3000;&#x3000;&#x3000;２００１．５．１４&#x3000;Ver.1.0&#x3000;&#x3000;&#x3000;とりあえず一通り使えます。（笑）
&#x3000;&#x3000;&#x3000;２００１．５．&#x3000;８&#x3000;Ver.0.8&#x3000;&#x3000;&#x3000;設定項目を追加。
&#x3000;&#x3000;&#x3000;２００１．４．３０&#x3000;Ver.0.1&#x3000;&#x3000;&#x3000;開発着手。&#x3000;</source>
        <translation>
  Thank you for downloading this program, which computes thermally stimulated
  currents by the TSC method. It was written as an assignment of our laboratory&apos;s
  seminar. It is still being developed and will be made easier to use in later
  versions; we hope you will bear with it.
  This program is freeware. Its makers accept no responsibility for any damage
  that comes from using it.

                                        The tscsim project development team

                                        tscsim development room, all of the tscsim team


  History
     2001-05-14  Ver.1.0   Usable from end to end, more or less. (laughs)
     2001-05-08  Ver.0.8   Settings added.
     2001-04-30  Ver.0.1   Development begun.</translation>
    </message>
</context>
<context>
    <name>tscsim::AnalysisHelp</name>
    <message>
        <source>開いた測定曲線（温度 [K] と電流 [A]）。選んだものを「外す」で外します</source>
        <translation>The measured curves opened (temperature [K] and current [A]). Remove takes the chosen one away</translation>
    </message>
    <message>
        <source>電流 [A] の軸を対数目盛にします</source>
        <translation>Shows the current [A] on a logarithmic axis</translation>
    </message>
    <message>
        <source>モデルの昇温速度。単位は右の欄で K/min か K/s</source>
        <translation>The model&apos;s heating rate, in the unit chosen beside it: K/min or K/s</translation>
    </message>
    <message>
        <source>昇温速度の単位: K/min または K/s</source>
        <translation>Unit of the heating rate: K/min or K/s</translation>
    </message>
    <message>
        <source>温度の上がり方: 線形、双曲線、または昇温記録ファイルのとおり</source>
        <translation>How the temperature rises: linear, hyperbolic, or as a heating record file gives it</translation>
    </message>
    <message>
        <source>昇温記録ファイル: 時間 [s] と温度 [K]（または °C）の 2 列</source>
        <translation>Heating record file: two columns, time [s] and temperature [K] (or °C)</translation>
    </message>
    <message>
        <source>昇温記録の温度が °C のときに入れます（なければ K）</source>
        <translation>Check when the record&apos;s temperatures are in °C (else K)</translation>
    </message>
    <message>
        <source>昇温記録ファイルを選びます</source>
        <translation>Chooses the heating record file</translation>
    </message>
    <message>
        <source>電極の面積 [mm²]</source>
        <translation>Electrode area [mm²]</translation>
    </message>
    <message>
        <source>昇温を始める温度 [K]。空欄ならデータの最初の温度</source>
        <translation>Temperature where heating starts [K]; empty: the data&apos;s first temperature</translation>
    </message>
    <message>
        <source>一定の背景電流 [A]</source>
        <translation>Constant background current [A]</translation>
    </message>
    <message>
        <source>トラップ準位: 反応次数、活性化エネルギー E [eV]、周波数因子 ν [Hz]、面密度 Nt [cm⁻²]、形の値 b / α / σ。Ctrl+Tab で欄を移ります</source>
        <translation>Trap levels: kinetics, activation energy E [eV], frequency factor ν [Hz], density Nt [cm⁻²], shape value b / α / σ. Ctrl+Tab moves between cells</translation>
    </message>
    <message>
        <source>フィットする準位の数（1 から）</source>
        <translation>Number of levels to fit (from 1)</translation>
    </message>
    <message>
        <source>準位の数を BIC が最も小さくなるように選びます</source>
        <translation>Chooses the number of levels with the smallest BIC</translation>
    </message>
    <message>
        <source>フィットする測定曲線</source>
        <translation>The measured curve to fit</translation>
    </message>
    <message>
        <source>フィットで合わせる背景電流 [A] の形</source>
        <translation>Shape of the background current [A] fitted</translation>
    </message>
    <message>
        <source>残差の重み: なし、ポアソン（電流に比例する分散）、相対</source>
        <translation>Weights of the residuals: none, Poisson (variance proportional to the current), relative</translation>
    </message>
    <message>
        <source>昇温速度の違う曲線を E と ν を共有して同時にフィットします</source>
        <translation>Fits curves of different heating rates together, sharing E and ν</translation>
    </message>
    <message>
        <source>曲線ごとの昇温速度 [K/min]、曲線の順にコンマで区切って</source>
        <translation>Heating rate of each curve [K/min], in the curves&apos; order, separated by commas</translation>
    </message>
    <message>
        <source>古典的解析の方法</source>
        <translation>Method of the classic analysis</translation>
    </message>
    <message>
        <source>解析の前に電流 [A] から差し引くベースライン</source>
        <translation>Baseline subtracted from the current [A] before the analysis</translation>
    </message>
    <message>
        <source>部分曲線ごとに使う解析の方法</source>
        <translation>Method used on each partial curve</translation>
    </message>
    <message>
        <source>分極電圧 [V]</source>
        <translation>Polarizing voltage [V]</translation>
    </message>
    <message>
        <source>試料の厚さ [µm]</source>
        <translation>Sample thickness [µm]</translation>
    </message>
    <message>
        <source>解析する範囲の低い方の温度 [K]</source>
        <translation>Low temperature of the analysis range [K]</translation>
    </message>
    <message>
        <source>解析する範囲の高い方の温度 [K]</source>
        <translation>High temperature of the analysis range [K]</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>使い方(&amp;M)</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>解析ウィンドウの使い方</source>
        <translation>Using the analysis window</translation>
    </message>
    <message>
        <source>:/help/analysis_window_ja.html</source>
        <translation>:/help/analysis_window_en.html</translation>
    </message>
    <message>
        <source>熱刺激電流 [A] か、グロー曲線の任意単位 [a.u.] か。任意単位では準位ごとにスケール [a.u.·s]（ピークの面積 ÷ 昇温速度）を合わせ、電極面積は使いません</source>
        <translation>A thermally stimulated current [A], or a glow curve in arbitrary units [a.u.]. In arbitrary units each level has a scale [a.u.·s] (the peak&apos;s area over the heating rate) fitted, and the electrode area is not used</translation>
    </message>
</context>
<context>
    <name>tscsim::AnalysisMenu</name>
    <message>
        <source>解析</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>解析ウィンドウ</source>
        <translation>Analysis window</translation>
    </message>
    <message>
        <source>測定曲線を開く</source>
        <translation>Open measured curves</translation>
    </message>
</context>
<context>
    <name>tscsim::TAnalysisChart</name>
    <message>
        <source>モデル</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>曲線 %1</source>
        <translation>curve %1</translation>
    </message>
    <message>
        <source>準位 %1</source>
        <translation>level %1</translation>
    </message>
    <message>
        <source>発光強度 I [ a.u. ]</source>
        <translation>Intensity I [ a.u. ]</translation>
    </message>
    <message>
        <source>熱ルミネッセンス グロー曲線</source>
        <translation>Thermoluminescence glow curve</translation>
    </message>
</context>
<context>
    <name>tscsim::TAnalysisWindow</name>
    <message>
        <source>反応次数</source>
        <translation>Kinetics</translation>
    </message>
    <message>
        <source>E [eV]</source>
        <translation>E [eV]</translation>
    </message>
    <message>
        <source>ν [Hz]</source>
        <translation>ν [Hz]</translation>
    </message>
    <message>
        <source>Nt [cm⁻²]</source>
        <translation>Nt [cm⁻²]</translation>
    </message>
    <message>
        <source>b / α / σ</source>
        <translation>b / α / σ</translation>
    </message>
    <message>
        <source>誤差 E</source>
        <translation>Error E</translation>
    </message>
    <message>
        <source>誤差 ν</source>
        <translation>Error ν</translation>
    </message>
    <message>
        <source>誤差 Nt</source>
        <translation>Error Nt</translation>
    </message>
    <message>
        <source>誤差 b / α / σ</source>
        <translation>Error b / α / σ</translation>
    </message>
    <message>
        <source>解析</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>残差</source>
        <translation>Residuals</translation>
    </message>
    <message>
        <source>温度 T [ K ]</source>
        <translation>Temperature T [ K ]</translation>
    </message>
    <message>
        <source>残差 [ A ]</source>
        <translation>Residual [ A ]</translation>
    </message>
    <message>
        <source>T = —  I = —</source>
        <translation>T = —  I = —</translation>
    </message>
    <message>
        <source>カーソルの位置</source>
        <translation>Cursor position</translation>
    </message>
    <message>
        <source>電流軸を対数に(&amp;L)</source>
        <translation>&amp;Logarithmic current axis</translation>
    </message>
    <message>
        <source>電流軸を対数に</source>
        <translation>Logarithmic current axis</translation>
    </message>
    <message>
        <source>グラフの切り替え</source>
        <translation>Chart pages</translation>
    </message>
    <message>
        <source>曲線とモデル</source>
        <translation>Curves and model</translation>
    </message>
    <message>
        <source>古典的解析</source>
        <translation>Classic analyses</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>フィット中… %1 s</source>
        <translation>Fitting… %1 s</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>測定曲線を開く(&amp;O)...</source>
        <translation>&amp;Open measured curves...</translation>
    </message>
    <message>
        <source>解析ファイルを開く(&amp;A)...</source>
        <translation>Open &amp;analysis file...</translation>
    </message>
    <message>
        <source>解析ファイルを開く</source>
        <translation>Open analysis file</translation>
    </message>
    <message>
        <source>解析ファイルを保存(&amp;S)...</source>
        <translation>&amp;Save analysis file...</translation>
    </message>
    <message>
        <source>解析ファイルを保存</source>
        <translation>Save analysis file</translation>
    </message>
    <message>
        <source>データ・モデル・残差を CSV で保存(&amp;C)...</source>
        <translation>Save data, model and residuals as &amp;CSV...</translation>
    </message>
    <message>
        <source>CSV で保存</source>
        <translation>Save as CSV</translation>
    </message>
    <message>
        <source>結果を JSON で保存(&amp;J)...</source>
        <translation>Save result as &amp;JSON...</translation>
    </message>
    <message>
        <source>結果を JSON で保存</source>
        <translation>Save result as JSON</translation>
    </message>
    <message>
        <source>グラフを画像で保存(&amp;G)...</source>
        <translation>Save chart as &amp;picture...</translation>
    </message>
    <message>
        <source>グラフを画像で保存</source>
        <translation>Save chart as picture</translation>
    </message>
    <message>
        <source>閉じる(&amp;X)</source>
        <translation>Close (&amp;X)</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>結果表をコピー(&amp;C)</source>
        <translation>&amp;Copy result table</translation>
    </message>
    <message>
        <source>測定曲線</source>
        <translation>Measured curves</translation>
    </message>
    <message>
        <source>測定曲線の一覧</source>
        <translation>List of measured curves</translation>
    </message>
    <message>
        <source>読み込んだ曲線(&amp;C):</source>
        <translation>&amp;Curves read:</translation>
    </message>
    <message>
        <source>開く(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>外す(&amp;D)</source>
        <translation>Remove (&amp;D)</translation>
    </message>
    <message>
        <source>モデル</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>昇温速度の単位</source>
        <translation>Unit of the heating rate</translation>
    </message>
    <message>
        <source>単位(&amp;U):</source>
        <translation>&amp;Unit:</translation>
    </message>
    <message>
        <source>昇温速度(&amp;H):</source>
        <translation>&amp;Heating rate:</translation>
    </message>
    <message>
        <source>線形（一定の昇温速度）</source>
        <translation>Linear (constant heating rate)</translation>
    </message>
    <message>
        <source>双曲線（1/T が時間に比例して下がる、速度は開始温度で）</source>
        <translation>Hyperbolic (1/T falls in proportion to time; the rate at the start temperature)</translation>
    </message>
    <message>
        <source>昇温記録ファイル</source>
        <translation>Heating record file</translation>
    </message>
    <message>
        <source>昇温の仕方(&amp;T):</source>
        <translation>Hea&amp;ting:</translation>
    </message>
    <message>
        <source>時間 [s] と温度の 2 列</source>
        <translation>Two columns: time [s] and temperature</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>昇温記録の温度は °C</source>
        <translation>Heating record in °C</translation>
    </message>
    <message>
        <source>選ぶ...</source>
        <translation>Choose...</translation>
    </message>
    <message>
        <source>昇温記録を選ぶ</source>
        <translation>Choose heating record</translation>
    </message>
    <message>
        <source>昇温記録(&amp;E):</source>
        <translation>H&amp;eating record:</translation>
    </message>
    <message>
        <source>昇温記録を開く</source>
        <translation>Open heating record</translation>
    </message>
    <message>
        <source>電極面積 [mm²](&amp;M):</source>
        <translation>Electrode area [mm²] (&amp;M):</translation>
    </message>
    <message>
        <source>空欄: データの最初の温度</source>
        <translation>Empty: the data&apos;s first temperature</translation>
    </message>
    <message>
        <source>昇温開始温度 [K](&amp;K):</source>
        <translation>Start temperature [K] (&amp;K):</translation>
    </message>
    <message>
        <source>背景電流の形</source>
        <translation>Shape of the background current</translation>
    </message>
    <message>
        <source>背景電流 [A](&amp;B):</source>
        <translation>&amp;Background current [A]:</translation>
    </message>
    <message>
        <source>準位の表</source>
        <translation>Table of levels</translation>
    </message>
    <message>
        <source>準位を追加</source>
        <translation>Add level</translation>
    </message>
    <message>
        <source>準位を削除</source>
        <translation>Remove level</translation>
    </message>
    <message>
        <source>フィット</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>自動（BIC 最小）</source>
        <translation>Automatic (least BIC)</translation>
    </message>
    <message>
        <source>準位の数を自動で選ぶ</source>
        <translation>Choose the number of levels automatically</translation>
    </message>
    <message>
        <source>準位の数(&amp;N):</source>
        <translation>&amp;Number of levels:</translation>
    </message>
    <message>
        <source>フィットする曲線(&amp;V):</source>
        <translation>Cur&amp;ve to fit:</translation>
    </message>
    <message>
        <source>なし（モデルの背景電流のまま）</source>
        <translation>None (the model&apos;s background current)</translation>
    </message>
    <message>
        <source>定数</source>
        <translation>Constant</translation>
    </message>
    <message>
        <source>線形</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>指数</source>
        <translation>Exponential</translation>
    </message>
    <message>
        <source>背景(&amp;G):</source>
        <translation>Back&amp;ground:</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>ポアソン</source>
        <translation>Poisson</translation>
    </message>
    <message>
        <source>相対</source>
        <translation>Relative</translation>
    </message>
    <message>
        <source>重み(&amp;W):</source>
        <translation>&amp;Weights:</translation>
    </message>
    <message>
        <source>全ての曲線を同時に（E と ν を共有）</source>
        <translation>All curves together (sharing E and ν)</translation>
    </message>
    <message>
        <source>全ての曲線を同時にフィット</source>
        <translation>Fit all curves together</translation>
    </message>
    <message>
        <source>曲線の順に、例: 1, 2, 4</source>
        <translation>In the curves&apos; order, e.g. 1, 2, 4</translation>
    </message>
    <message>
        <source>曲線ごとの昇温速度 [K/min](&amp;P):</source>
        <translation>Heating rate of each curve [K/min] (&amp;P):</translation>
    </message>
    <message>
        <source>フィット(&amp;R)</source>
        <translation>Fit (&amp;R)</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>フィットの進行</source>
        <translation>Fit progress</translation>
    </message>
    <message>
        <source>フィットの経過時間</source>
        <translation>Fit time</translation>
    </message>
    <message>
        <source>フィットの結果</source>
        <translation>Fit result</translation>
    </message>
    <message>
        <source>範囲をドラッグで選ぶ</source>
        <translation>Select range by dragging</translation>
    </message>
    <message>
        <source>範囲を解除</source>
        <translation>Clear range</translation>
    </message>
    <message>
        <source>範囲なし</source>
        <translation>No range</translation>
    </message>
    <message>
        <source>初期立ち上がり</source>
        <translation>Initial rise</translation>
    </message>
    <message>
        <source>ピーク形状 (Chen)</source>
        <translation>Peak shape (Chen)</translation>
    </message>
    <message>
        <source>解析的ピーク</source>
        <translation>Analytic peaks</translation>
    </message>
    <message>
        <source>解析の結果</source>
        <translation>Analysis results</translation>
    </message>
    <message>
        <source>範囲 %1 K – %2 K</source>
        <translation>Range %1 K – %2 K</translation>
    </message>
    <message>
        <source>準位 %1 の反応次数</source>
        <translation>Kinetics of level %1</translation>
    </message>
    <message>
        <source>準位 %1 の %2</source>
        <translation>Level %1 %2</translation>
    </message>
    <message>
        <source>準位 %1 の %2「%3」は数ではありません</source>
        <translation>Level %1 %2 &quot;%3&quot; is not a number</translation>
    </message>
    <message>
        <source>準位 %1 の %2 は正の数でなければなりません</source>
        <translation>Level %1 %2 must be a positive number</translation>
    </message>
    <message>
        <source>昇温記録のファイルを選んでください</source>
        <translation>Choose the heating record file</translation>
    </message>
    <message>
        <source>測定曲線を開く</source>
        <translation>Open measured curves</translation>
    </message>
    <message>
        <source>測定曲線 (*.txt *.dat *.csv *.tsv);;すべてのファイル (*)</source>
        <translation>Measured curves (*.txt *.dat *.csv *.tsv);;All files (*)</translation>
    </message>
    <message>
        <source>測定曲線は %1 本までです</source>
        <translation>At most %1 measured curves</translation>
    </message>
    <message>
        <source>「%1」%2</source>
        <translation>&quot;%1&quot; %2</translation>
    </message>
    <message>
        <source>%1: %2 (%3 点)</source>
        <translation>%1: %2 (%3 points)</translation>
    </message>
    <message>
        <source>（T₀ = %1 K）</source>
        <translation> (T₀ = %1 K)</translation>
    </message>
    <message>
        <source>· exp(%1 /K · (T − T₀))</source>
        <translation>· exp(%1 /K · (T − T₀))</translation>
    </message>
    <message>
        <source>フィットを中止しました。モデルは元のままです</source>
        <translation>Fit cancelled. The model is as it was</translation>
    </message>
    <message>
        <source>フィット中…</source>
        <translation>Fitting…</translation>
    </message>
    <message>
        <source>フィットが終わりました（%1 s）</source>
        <translation>Fit done (%1 s)</translation>
    </message>
    <message>
        <source>χ² = %1   χ²/ν = %2   FOM = %3 %   点 %4</source>
        <translation>χ² = %1   χ²/ν = %2   FOM = %3 %   points %4</translation>
    </message>
    <message>
        <source>χ² = %1 A²   χ²/ν = %2 A²   FOM = %3 %   点 %4</source>
        <translation>χ² = %1 A²   χ²/ν = %2 A²   FOM = %3 %   points %4</translation>
    </message>
    <message>
        <source>警告: </source>
        <translation>Warning: </translation>
    </message>
    <message>
        <source>相関行列:</source>
        <translation>Correlation matrix:</translation>
    </message>
    <message>
        <source>初期立ち上がり %1–%2 K: E = %3 ± %4 eV（%5 点）</source>
        <translation>Initial rise %1–%2 K: E = %3 ± %4 eV (%5 points)</translation>
    </message>
    <message>
        <source>準位 %1 の解析的ピーク温度 Tm = %2 K</source>
        <translation>Level %1 analytic peak temperature Tm = %2 K</translation>
    </message>
    <message>
        <source>準位 %1 にはピークがありません</source>
        <translation>Level %1 has no peak</translation>
    </message>
    <message>
        <source>解析ファイル (*.tscana);;すべてのファイル (*)</source>
        <translation>Analysis files (*.tscana);;All files (*)</translation>
    </message>
    <message>
        <source>結果表をコピーしました</source>
        <translation>Result table copied</translation>
    </message>
    <message>
        <source>解析ファイルを開きました</source>
        <translation>Analysis file opened</translation>
    </message>
    <message>
        <source>解析は保存されていません。保存しますか。</source>
        <translation>The analysis is not saved. Save it?</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>保存しない(&amp;N)</source>
        <translation>Do&amp;n&apos;t save</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>全ての曲線の同時フィット（表示は曲線 %1）</source>
        <translation>All curves fitted at once (curve %1 shown)</translation>
    </message>
    <message>
        <source>曲線 %1 のフィット</source>
        <translation>Fit of curve %1</translation>
    </message>
    <message>
        <source>曲線 %1: %2</source>
        <translation>curve %1: %2</translation>
    </message>
    <message>
        <source>準位 %1 の Nt [cm⁻²]  </source>
        <translation>Level %1 Nt [cm⁻²]  </translation>
    </message>
    <message>
        <source>率 %1 /K</source>
        <translation>rate %1 /K</translation>
    </message>
    <message>
        <source>背景（%1）</source>
        <translation>Background (%1)</translation>
    </message>
    <message>
        <source>曲線 %1: </source>
        <translation> curve %1: </translation>
    </message>
    <message>
        <source>率 [1/K]</source>
        <translation>rate [1/K]</translation>
    </message>
    <message>
        <source>背景 %1 曲線 %2	%3	%4	%5</source>
        <translation>Background %1 curve %2	%3	%4	%5</translation>
    </message>
    <message>
        <source>測定曲線が見つかりません</source>
        <translation>Measured curve not found</translation>
    </message>
    <message>
        <source>探す(&amp;F)...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>飛ばす(&amp;S)</source>
        <translation>&amp;Skip</translation>
    </message>
    <message>
        <source>「%1」を探す</source>
        <translation>Find “%1”</translation>
    </message>
    <message>
        <source>測定曲線「%1」が見つかりません。どこにあるか選びますか。飛ばすと、モデルと結果はその曲線なしで開きます。</source>
        <translation>The measured curve “%1” is not there. Do you want to say where it is? Skipped, the model and the result open without it.</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>edit</translation>
    </message>
    <message>
        <source>画像の大きさ</source>
        <translation>Picture size</translation>
    </message>
    <message>
        <source>幅 × 高さ [ピクセル]（残差を含む）:</source>
        <translation>Width × height [pixels] (residuals included):</translation>
    </message>
    <message>
        <source>スケール [a.u.·s]</source>
        <translation>Scale [a.u.·s]</translation>
    </message>
    <message>
        <source>誤差 スケール</source>
        <translation>Error scale</translation>
    </message>
    <message>
        <source>A（熱刺激電流）</source>
        <translation>A (thermally stimulated current)</translation>
    </message>
    <message>
        <source>任意単位 a.u.（グロー曲線）</source>
        <translation>Arbitrary units a.u. (glow curve)</translation>
    </message>
    <message>
        <source>縦軸の単位(&amp;Y):</source>
        <translation>&amp;Y axis units:</translation>
    </message>
    <message>
        <source>+ %1 %2/K · (T − T₀)</source>
        <translation>+ %1 %2/K · (T − T₀)</translation>
    </message>
    <message>
        <source>背景 [a.u.](&amp;B):</source>
        <translation>&amp;Background [a.u.]:</translation>
    </message>
    <message>
        <source>残差 [ a.u. ]</source>
        <translation>Residual [ a.u. ]</translation>
    </message>
    <message>
        <source>χ² = %1 a.u.²   χ²/ν = %2 a.u.²   FOM = %3 %   点 %4</source>
        <translation>χ² = %1 a.u.²   χ²/ν = %2 a.u.²   FOM = %3 %   points %4</translation>
    </message>
    <message>
        <source>準位 %1: Tm = %2 K   Im = %3 %4</source>
        <translation>Level %1: Tm = %2 K   Im = %3 %4</translation>
    </message>
    <message>
        <source>準位 %1 のスケール [a.u.·s]  </source>
        <translation>Level %1 scale [a.u.·s]  </translation>
    </message>
    <message>
        <source>傾き %1 %2/K</source>
        <translation>slope %1 %2/K</translation>
    </message>
    <message>
        <source>スケール [a.u. s]</source>
        <translation>scale [a.u. s]</translation>
    </message>
    <message>
        <source>準位 %1 曲線 %2	%3	%4	%5</source>
        <translation>Level %1 curve %2	%3	%4	%5</translation>
    </message>
    <message>
        <source>傾き [%1/K]</source>
        <translation>slope [%1/K]</translation>
    </message>
</context>
<context>
    <name>tscsim::TClassicAnalysesPanel</name>
    <message>
        <source>解析の方法</source>
        <translation>Analysis method</translation>
    </message>
    <message>
        <source>Bucci–Fieschi（ln τ – 1/T）</source>
        <translation>Bucci–Fieschi (ln τ – 1/T)</translation>
    </message>
    <message>
        <source>初期立ち上がり（ln I – 1/T）</source>
        <translation>Initial rise (ln I – 1/T)</translation>
    </message>
    <message>
        <source>ピーク形状（Chen: Tm, T1, T2）</source>
        <translation>Peak shape (Chen: Tm, T1, T2)</translation>
    </message>
    <message>
        <source>昇温速度法（ln(Tm²/β) – 1/Tm、全ての曲線）</source>
        <translation>Heating rates (ln(Tm²/β) – 1/Tm, all curves)</translation>
    </message>
    <message>
        <source>熱サンプリング（ln τ0 – E、全ての曲線）</source>
        <translation>Thermal sampling (ln τ0 – E, all curves)</translation>
    </message>
    <message>
        <source>放出電荷・分極・Δε</source>
        <translation>Released charge, polarization, Δε</translation>
    </message>
    <message>
        <source>解析する</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>差し引くベースライン</source>
        <translation>Baseline subtracted</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>定数（低温側の平坦部の平均）</source>
        <translation>Constant (mean of the flat part on the low side)</translation>
    </message>
    <message>
        <source>直線（両側の平坦部を通る）</source>
        <translation>Straight line (through the flat parts on both sides)</translation>
    </message>
    <message>
        <source>方法(&amp;Y):</source>
        <translation>Method (&amp;Y):</translation>
    </message>
    <message>
        <source>ベースライン(&amp;Q):</source>
        <translation>Baseline (&amp;Q):</translation>
    </message>
    <message>
        <source>部分曲線ごとの解析の方法</source>
        <translation>Method for each partial curve</translation>
    </message>
    <message>
        <source>Bucci–Fieschi</source>
        <translation>Bucci–Fieschi</translation>
    </message>
    <message>
        <source>初期立ち上がり</source>
        <translation>Initial rise</translation>
    </message>
    <message>
        <source>部分曲線ごとの方法(&amp;W):</source>
        <translation>Method per partial curve (&amp;W):</translation>
    </message>
    <message>
        <source>分極電圧 [V]</source>
        <translation>Polarizing voltage [V]</translation>
    </message>
    <message>
        <source>例: 500</source>
        <translation>e.g. 500</translation>
    </message>
    <message>
        <source>試料の厚さ [µm]</source>
        <translation>Sample thickness [µm]</translation>
    </message>
    <message>
        <source>例: 50</source>
        <translation>e.g. 50</translation>
    </message>
    <message>
        <source>分極電圧 [V](&amp;V):</source>
        <translation>Polarizing voltage [V] (&amp;V):</translation>
    </message>
    <message>
        <source>厚さ [µm](&amp;H):</source>
        <translation>Thickness [µm] (&amp;H):</translation>
    </message>
    <message>
        <source>（面積は「電極面積」欄、Δε には両方）</source>
        <translation>(area from &quot;Electrode area&quot;; Δε needs both)</translation>
    </message>
    <message>
        <source>解析のグラフ</source>
        <translation>Analysis chart</translation>
    </message>
    <message>
        <source>全ての点</source>
        <translation>All points</translation>
    </message>
    <message>
        <source>直線に使った点</source>
        <translation>Points of the line</translation>
    </message>
    <message>
        <source>直線</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>測定曲線</source>
        <translation>Measured curves</translation>
    </message>
    <message>
        <source>解析の値</source>
        <translation>Analysis values</translation>
    </message>
    <message>
        <source>分極電圧</source>
        <translation>Polarizing voltage</translation>
    </message>
    <message>
        <source>試料の厚さ</source>
        <translation>Sample thickness</translation>
    </message>
</context>
<context>
    <name>tscsim::TCurveOpenDialog</name>
    <message>
        <source>測定曲線の読み込み</source>
        <translation>Reading measured curves</translation>
    </message>
    <message>
        <source>%1 個のファイル（同じ設定で読みます）</source>
        <translation>%1 files (read with the same settings)</translation>
    </message>
    <message>
        <source>先頭の行(&amp;P):</source>
        <translation>First lines (&amp;P):</translation>
    </message>
    <message>
        <source>ピリオド ( . )</source>
        <translation>Period ( . )</translation>
    </message>
    <message>
        <source>コンマ ( , )</source>
        <translation>Comma ( , )</translation>
    </message>
    <message>
        <source>小数点(&amp;D):</source>
        <translation>&amp;Decimal separator:</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>温度の単位(&amp;T):</source>
        <translation>&amp;Temperature unit:</translation>
    </message>
    <message>
        <source>電流の単位(&amp;I):</source>
        <translation>Current un&amp;it:</translation>
    </message>
    <message>
        <source>温度の列(&amp;C):</source>
        <translation>Temperature &amp;column:</translation>
    </message>
    <message>
        <source>電流の列(&amp;U):</source>
        <translation>C&amp;urrent column:</translation>
    </message>
    <message>
        <source>読み込む</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tscsim::TForm1</name>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>計算中です。終わるまでお待ちください（Esc キーで中止できます）。</source>
        <translation>Calculating. Please wait until it ends (Esc stops it).</translation>
    </message>
</context>
<context>
    <name>tscsim::TListingView</name>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>すべて選択</source>
        <translation>Select all</translation>
    </message>
</context>
<context>
    <name>tscsim::TRangeFields</name>
    <message>
        <source>範囲の下限 [K]</source>
        <translation>Range low end [K]</translation>
    </message>
    <message>
        <source>範囲の上限 [K]</source>
        <translation>Range high end [K]</translation>
    </message>
    <message>
        <source>範囲(&amp;A):</source>
        <translation>R&amp;ange:</translation>
    </message>
</context>
<context>
    <name>tscsim::VersionBox</name>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
</context>
</TS>
