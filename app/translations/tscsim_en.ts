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
    <name>tscsim::AnalysisFit</name>
    <message>
        <source>フィットする測定曲線がありません</source>
        <translation>There is no measured curve to fit</translation>
    </message>
    <message>
        <source>フィットでは全ての準位が同じ反応次数でなければなりません</source>
        <translation>In a fit, every level must have the same kinetics</translation>
    </message>
    <message>
        <source>曲線ごとの昇温速度での同時フィットは線形の昇温でだけできます</source>
        <translation>A joint fit with a heating rate per curve is possible with linear heating only</translation>
    </message>
    <message>
        <source>同時フィットには曲線ごとの昇温速度を %1 個入れてください</source>
        <translation>For a joint fit, enter %1 heating rates, one per curve</translation>
    </message>
    <message>
        <source>昇温速度は正の数でなければなりません</source>
        <translation>The heating rate must be a positive number</translation>
    </message>
    <message>
        <source>フィットできません: %1</source>
        <translation>Cannot fit: %1</translation>
    </message>
    <message>
        <source>自動: BIC が最小の準位数 %1 を選びました</source>
        <translation>Automatic: chose %1 levels, the number with the smallest BIC</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>定数</source>
        <translation>constant</translation>
    </message>
    <message>
        <source>線形</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>指数</source>
        <translation>exponential</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>自動: 背景は「%1」を選びました</source>
        <translation>Automatic: chose the background &quot;%1&quot;</translation>
    </message>
    <message>
        <source>重みの種類がありません</source>
        <translation>There is no such weighting</translation>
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
    <message>
        <source>バンドモデル...</source>
        <translation>Band model...</translation>
    </message>
</context>
<context>
    <name>tscsim::AnalysisSimulation</name>
    <message>
        <source>一次</source>
        <translation>First order</translation>
    </message>
    <message>
        <source>二次</source>
        <translation>Second order</translation>
    </message>
    <message>
        <source>一般次数</source>
        <translation>General order</translation>
    </message>
    <message>
        <source>混合次数</source>
        <translation>Mixed order</translation>
    </message>
    <message>
        <source>ガウス分布</source>
        <translation>Gaussian distribution</translation>
    </message>
    <message>
        <source>OTOR（一捕獲準位・一再結合中心）</source>
        <translation>OTOR (one trap, one recombination centre)</translation>
    </message>
    <message>
        <source>指数分布</source>
        <translation>Exponential distribution</translation>
    </message>
    <message>
        <source>準位の E、ν、Nt は正の有限な数でなければなりません</source>
        <translation>E, ν and Nt of a level must be positive finite numbers</translation>
    </message>
    <message>
        <source>一般次数の次数 b は 1 より大きく 3 以下でなければなりません</source>
        <translation>The order b of general order must be above 1 and at most 3</translation>
    </message>
    <message>
        <source>混合次数の混合比 α は 0 以上 1 以下でなければなりません</source>
        <translation>The mixing ratio α of mixed order must be from 0 to 1</translation>
    </message>
    <message>
        <source>ガウス分布の幅 σ は正の数でなければなりません</source>
        <translation>The width σ of a Gaussian distribution must be a positive number</translation>
    </message>
    <message>
        <source>指数分布の幅 σ は正の数でなければなりません</source>
        <translation>The width σ of an exponential distribution must be a positive number</translation>
    </message>
    <message>
        <source>OTOR の再捕獲比 R は正の数でなければなりません</source>
        <translation>The retrapping ratio R of OTOR must be a positive number</translation>
    </message>
    <message>
        <source>昇温速度は正の数でなければなりません</source>
        <translation>The heating rate must be a positive number</translation>
    </message>
    <message>
        <source>電極面積は正の数でなければなりません</source>
        <translation>The electrode area must be a positive number</translation>
    </message>
    <message>
        <source>背景電流が正しくありません</source>
        <translation>The background current is not valid</translation>
    </message>
    <message>
        <source>昇温開始温度は正の数でなければなりません</source>
        <translation>The start temperature must be a positive number</translation>
    </message>
    <message>
        <source>昇温記録が読み込まれていないか、正しくありません</source>
        <translation>The heating record has not been read, or is not valid</translation>
    </message>
    <message>
        <source>モデルを計算できません: %1</source>
        <translation>Cannot compute the model: %1</translation>
    </message>
</context>
<context>
    <name>tscsim::ClassicAnalysisViews</name>
    <message>
        <source>昇温速度</source>
        <translation>Heating rate</translation>
    </message>
    <message>
        <source>「%1」欄の昇温速度が 0 以下です。正の値を入れてください</source>
        <translation>The heating rate in the field &quot;%1&quot; is 0 or less. Enter a positive value</translation>
    </message>
    <message>
        <source>範囲: グラフでドラッグした %1–%2 K</source>
        <translation>Range: %1–%2 K, dragged on the chart</translation>
    </message>
    <message>
        <source>範囲: 自動（%1）</source>
        <translation>Range: automatic (%1)</translation>
    </message>
    <message>
        <source>注意: %1</source>
        <translation>Note: %1</translation>
    </message>
    <message>
        <source>Bucci–Fieschi 法で解析できません: %1</source>
        <translation>Cannot analyse with the Bucci–Fieschi method: %1</translation>
    </message>
    <message>
        <source>Bucci–Fieschi 法（ln τ – 1/T、τ = 残りの電荷 / I）</source>
        <translation>Bucci–Fieschi method (ln τ – 1/T, τ = remaining charge / I)</translation>
    </message>
    <message>
        <source>ピークの %1 以上の点</source>
        <translation>points at %1 of the peak or above</translation>
    </message>
    <message>
        <source>使った点 %1–%2 K（%3 点）</source>
        <translation>Points used %1–%2 K (%3 points)</translation>
    </message>
    <message>
        <source>初期立ち上がり法で解析できません: %1</source>
        <translation>Cannot analyse with the initial rise method: %1</translation>
    </message>
    <message>
        <source>初期立ち上がり法（ln I – 1/T）</source>
        <translation>Initial rise method (ln I – 1/T)</translation>
    </message>
    <message>
        <source>ピークより前でピークの %1 以下の点</source>
        <translation>points before the peak at %1 of the peak or below</translation>
    </message>
    <message>
        <source>（点の範囲で電荷が減り始めているほど E は低めに出ます）</source>
        <translation>(the more the charge has begun to fall within the points, the lower E comes out)</translation>
    </message>
    <message>
        <source>ピーク形状を解析できません: %1</source>
        <translation>Cannot analyse the peak shape: %1</translation>
    </message>
    <message>
        <source>曲線にピークが見つかりません</source>
        <translation>No peak found in the curve</translation>
    </message>
    <message>
        <source>ピーク形状（Chen の τ, δ, ω 法。一次なら μg ≈ 0.42）</source>
        <translation>Peak shape (Chen&apos;s τ, δ, ω method; μg ≈ 0.42 for first order)</translation>
    </message>
    <message>
        <source>ピーク %1: Tm = %2 ± %3 K</source>
        <translation>Peak %1: Tm = %2 ± %3 K</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>  ντ = %1, νδ = %2, νω = %3（一次のピーク条件から）</source>
        <translation>  ντ = %1, νδ = %2, νω = %3 (from the first-order peak condition)</translation>
    </message>
    <message>
        <source>昇温速度法には、昇温速度の違う測定曲線が 2 本以上必要です（開いているのは %1 本）</source>
        <translation>The heating-rate method needs 2 or more measured curves with different heating rates (%1 open)</translation>
    </message>
    <message>
        <source>昇温速度法には、「曲線ごとの昇温速度」欄に曲線の順で昇温速度を %1 個入れてください（今は %2 個）</source>
        <translation>For the heating-rate method, enter %1 heating rates in the field &quot;Heating rate per curve&quot;, in the order of the curves (now %2)</translation>
    </message>
    <message>
        <source>曲線ごとの昇温速度</source>
        <translation>Heating rate per curve</translation>
    </message>
    <message>
        <source>曲線ごとの昇温速度がすべて同じです。昇温速度法には違う昇温速度が 2 つ以上必要です</source>
        <translation>The heating rates per curve are all the same. The heating-rate method needs 2 or more different heating rates</translation>
    </message>
    <message>
        <source>曲線 %1 のピーク温度を決めることができません: %2</source>
        <translation>Cannot find the peak temperature of curve %1: %2</translation>
    </message>
    <message>
        <source>曲線 %1: β = %2 K/min, Tm = %3 ± %4 K</source>
        <translation>Curve %1: β = %2 K/min, Tm = %3 ± %4 K</translation>
    </message>
    <message>
        <source>昇温速度法で解析できません: %1</source>
        <translation>Cannot analyse with the heating-rate method: %1</translation>
    </message>
    <message>
        <source>昇温速度法（ln(Tm²/β) – 1/Tm、曲線の形のフィットなし）</source>
        <translation>Heating-rate method (ln(Tm²/β) – 1/Tm, no fit of the curve shape)</translation>
    </message>
    <message>
        <source>昇温速度が 2 つだけなので誤差は分かりません。3 つ以上で測ってください</source>
        <translation>With only 2 heating rates the errors are unknown. Measure with 3 or more</translation>
    </message>
    <message>
        <source>熱サンプリングには部分曲線（窓ごとに 1 本）が 2 本以上必要です（開いているのは %1 本）</source>
        <translation>Thermal sampling needs 2 or more partial curves (one per window) (%1 open)</translation>
    </message>
    <message>
        <source>熱サンプリングを解析できません: %1</source>
        <translation>Cannot analyse the thermal sampling: %1</translation>
    </message>
    <message>
        <source>熱サンプリング（補償プロット ln τ0 – E、各窓を%1で）</source>
        <translation>Thermal sampling (compensation plot ln τ0 – E, each window by the %1)</translation>
    </message>
    <message>
        <source>Bucci–Fieschi 法</source>
        <translation>Bucci–Fieschi method</translation>
    </message>
    <message>
        <source>初期立ち上がり法</source>
        <translation>initial rise method</translation>
    </message>
    <message>
        <source>窓 %1: E = %2, τ0 = %3</source>
        <translation>Window %1: E = %2, τ0 = %3</translation>
    </message>
    <message>
        <source>補償温度 Tc = </source>
        <translation>Compensation temperature Tc = </translation>
    </message>
    <message>
        <source>補償時間 τc = </source>
        <translation>Compensation time τc = </translation>
    </message>
    <message>
        <source>窓が 3 つ未満なので、補償プロットの直線はありません</source>
        <translation>Fewer than 3 windows: the compensation plot has no line</translation>
    </message>
    <message>
        <source>点が ln τ0 の下がる直線に乗りません（|r| &lt; %1）: 補償則は成り立っていません</source>
        <translation>The points do not lie on a falling line of ln τ0 (|r| &lt; %1): the compensation law does not hold</translation>
    </message>
    <message>
        <source>Δε には分極電圧と試料の厚さの両方を入れてください</source>
        <translation>For Δε, enter both the poling voltage and the sample thickness</translation>
    </message>
    <message>
        <source>試料の厚さは 0 より大きくしてください</source>
        <translation>The sample thickness must be above 0</translation>
    </message>
    <message>
        <source>電極面積は 0 より大きくしてください</source>
        <translation>The electrode area must be above 0</translation>
    </message>
    <message>
        <source>Δε には電極面積が必要です</source>
        <translation>Δε needs the electrode area</translation>
    </message>
    <message>
        <source>電荷を求めることができません: %1</source>
        <translation>Cannot find the charge: %1</translation>
    </message>
    <message>
        <source>放出電荷（Q = ∫I dt = (1/β)∫I dT、β = %1 K/min）</source>
        <translation>Released charge (Q = ∫I dt = (1/β)∫I dT, β = %1 K/min)</translation>
    </message>
    <message>
        <source>表面電荷密度 = 分極 P = Q/S = %1（S = %2 mm²）</source>
        <translation>Surface charge density = polarisation P = Q/S = %1 (S = %2 mm²)</translation>
    </message>
    <message>
        <source>分極電界 Ep = U/d = %1 V/m（U = %2 V, d = %3 µm）</source>
        <translation>Poling field Ep = U/d = %1 V/m (U = %2 V, d = %3 µm)</translation>
    </message>
    <message>
        <source>曲線はピークの %1 で終わっています: 最後の点より先の電荷は Q に入っていません（Q は下限）</source>
        <translation>The curve ends at %1 of the peak: the charge beyond the last point is not in Q (Q is a lower bound)</translation>
    </message>
    <message>
        <source>解析する測定曲線がありません。先に測定曲線を開いてください</source>
        <translation>There is no measured curve to analyse. Open a measured curve first</translation>
    </message>
    <message>
        <source>任意単位の曲線からは Δε を求められません</source>
        <translation>A curve in arbitrary units gives no Δε</translation>
    </message>
    <message>
        <source>（誤差 = 数値積分 %1 %3 + 最後の点より先の電荷の見積もり %2 %3）</source>
        <translation>(error = quadrature %1 %3 + estimate of the charge beyond the last point %2 %3)</translation>
    </message>
</context>
<context>
    <name>tscsim::CurveReading</name>
    <message>
        <source>測定曲線「%1」を読めません: %2</source>
        <translation>Cannot read the measured curve &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>昇温記録「%1」を読めません: %2</source>
        <translation>Cannot read the heating record &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>ファイル「%1」を開けません</source>
        <translation>Cannot open the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>ファイル「%1」がありません</source>
        <translation>There is no file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>「%1」は通常のファイルではありません</source>
        <translation>&quot;%1&quot; is not a regular file</translation>
    </message>
    <message>
        <source>ファイル「%1」は大きすぎます（%2 MB まで）</source>
        <translation>The file &quot;%1&quot; is too large (up to %2 MB)</translation>
    </message>
    <message>
        <source>ファイル「%1」を読めません</source>
        <translation>Cannot read the file &quot;%1&quot;</translation>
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
        <source>解析</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Chart</translation>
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
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>範囲なし</source>
        <translation>No range</translation>
    </message>
    <message>
        <source>範囲 %1 K – %2 K</source>
        <translation>Range %1 K – %2 K</translation>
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
        <source>フィットを中止しました。モデルは元のままです</source>
        <translation>Fit cancelled. The model is as it was</translation>
    </message>
    <message>
        <source>フィットが終わりました（%1 s）</source>
        <translation>Fit done (%1 s)</translation>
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
        <source>準位は %1 個までです</source>
        <translation>At most %1 levels</translation>
    </message>
    <message>
        <source>測定曲線「%1」に点がありません</source>
        <translation>The measured curve &quot;%1&quot; has no points</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>フィットする測定曲線がありません。先に測定曲線を開いてください</source>
        <translation>There is no measured curve to fit. Open a measured curve first</translation>
    </message>
    <message>
        <source>先に測定曲線を開き、グラフ上で温度範囲をドラッグしてください</source>
        <translation>Open a measured curve first, and drag a temperature range on the chart</translation>
    </message>
    <message>
        <source>先に測定曲線を開き、ピークを含む温度範囲をドラッグしてください</source>
        <translation>Open a measured curve first, and drag a temperature range that holds the peak</translation>
    </message>
    <message>
        <source>範囲の中にピークがありません</source>
        <translation>There is no peak in the range</translation>
    </message>
    <message>
        <source>モデルに準位がありません</source>
        <translation>The model has no levels</translation>
    </message>
    <message>
        <source>ファイル「%1」に書けません</source>
        <translation>Cannot write to the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>保存する測定曲線がありません</source>
        <translation>There is no measured curve to save</translation>
    </message>
    <message>
        <source>保存するフィットの結果がありません</source>
        <translation>There is no fit result to save</translation>
    </message>
    <message>
        <source>画像の大きさは 100 から 20000 ピクセルまでです</source>
        <translation>The picture size is from 100 to 20000 pixels</translation>
    </message>
    <message>
        <source>グラフを「%1」に保存できません</source>
        <translation>Cannot save the chart to &quot;%1&quot;</translation>
    </message>
    <message>
        <source>フィットの間は解析ファイルを開けません</source>
        <translation>An analysis file cannot be opened during a fit</translation>
    </message>
    <message>
        <source>解析ファイルの fit.curve が測定曲線の数を超えています</source>
        <translation>fit.curve of the analysis file is beyond the number of measured curves</translation>
    </message>
    <message>
        <source>ピーク形状 Tm = %1 K, T1 = %2 K, T2 = %3 K: Eτ = %4, Eδ = %5, Eω = %6</source>
        <translation>Peak shape Tm = %1 K, T1 = %2 K, T2 = %3 K: Eτ = %4, Eδ = %5, Eω = %6</translation>
    </message>
</context>
<context>
    <name>tscsim::TBandModelDialog</name>
    <message>
        <source>JSON として読めません</source>
        <translation>cannot be read as JSON</translation>
    </message>
    <message>
        <source>がありません</source>
        <translation>is missing</translation>
    </message>
    <message>
        <source>は不明なキーまたは値です</source>
        <translation>is an unknown key or value</translation>
    </message>
    <message>
        <source>の型が違います</source>
        <translation>has the wrong type</translation>
    </message>
    <message>
        <source>が範囲外です</source>
        <translation>is out of range</translation>
    </message>
    <message>
        <source>が大きすぎます</source>
        <translation>is too large</translation>
    </message>
    <message>
        <source>が濃度を超えています</source>
        <translation>exceeds the concentration</translation>
    </message>
    <message>
        <source>の占有数がトラップの占有数と釣り合いません</source>
        <translation>occupancy does not balance the occupancy of the traps</translation>
    </message>
    <message>
        <source>の温度の向きが逆です</source>
        <translation>temperature runs the wrong way</translation>
    </message>
    <message>
        <source>は不明なステップです</source>
        <translation>is an unknown step</translation>
    </message>
    <message>
        <source>バンドモデル</source>
        <translation>Band model</translation>
    </message>
    <message>
        <source>電流 [A]</source>
        <translation>Current [A]</translation>
    </message>
    <message>
        <source>TL 強度 [cm⁻³ s⁻¹]</source>
        <translation>TL intensity [cm⁻³ s⁻¹]</translation>
    </message>
    <message>
        <source>温度 [K]</source>
        <translation>Temperature [K]</translation>
    </message>
    <message>
        <source>伝導電流 [A]</source>
        <translation>Conduction current [A]</translation>
    </message>
    <message>
        <source>バンドモデルのファイル (JSON) を開いてください</source>
        <translation>Open a band model file (JSON)</translation>
    </message>
    <message>
        <source>ファイルを開く(&amp;O)...</source>
        <translation>&amp;Open file...</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>バンドモデルを開く</source>
        <translation>Open a band model</translation>
    </message>
    <message>
        <source>バンドモデル (*.json);;すべてのファイル (*)</source>
        <translation>Band model (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>計算中: </source>
        <translation>Computing: </translation>
    </message>
    <message>
        <source>ファイル %1 を読めません</source>
        <translation>Cannot read the file %1</translation>
    </message>
    <message>
        <source>バンドモデルのファイル %1 の %2 行目: %3%4</source>
        <translation>Band model file %1, line %2: %3%4</translation>
    </message>
    <message>
        <source>バンドモデルの計算に失敗しました: </source>
        <translation>The band model could not be computed: </translation>
    </message>
    <message>
        <source>: 加熱のステップがありません</source>
        <translation>: no heating steps</translation>
    </message>
    <message>
        <source>%1: 加熱中の電流の最大 %2 A (%3 K)、TL 強度の最大 %4 cm⁻³ s⁻¹ (%5 K)</source>
        <translation>%1: largest current while heating %2 A (%3 K), largest TL intensity %4 cm⁻³ s⁻¹ (%5 K)</translation>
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
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>解析を中止</source>
        <translation>Cancel the analysis</translation>
    </message>
    <message>
        <source>解析を中止しました。</source>
        <translation>The analysis was cancelled.</translation>
    </message>
    <message>
        <source>解析中…（「中止」または Esc で止めます）</source>
        <translation>Analysing… (Cancel or Esc stops it)</translation>
    </message>
</context>
<context>
    <name>tscsim::TCurveChart</name>
    <message>
        <source>熱刺激放出電流特性  &#x3000;( I-T特性 )
</source>
        <translation>Thermally stimulated current  ( I-T curve )
</translation>
    </message>
    <message>
        <source>温度 T [ K ]</source>
        <translation>Temperature T [ K ]</translation>
    </message>
    <message>
        <source>熱刺激放出電流&#x3000;Itsc [ A ]</source>
        <translation>Thermally stimulated current Itsc [ A ]</translation>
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
    <message>
        <source>列の区切りは空白・タブ・セミコロン・コンマ（小数点がコンマのときを除く）。
先頭の列名の行と # から後の注釈は読み飛ばします。</source>
        <translation>Columns are separated by blanks, tabs, semicolons or commas (not commas when the decimal separator is a comma).
A first line of column names and comments from # on are skipped.</translation>
    </message>
</context>
<context>
    <name>tscsim::TCurvesPanel</name>
    <message>
        <source>%1: %2 (%3 点)</source>
        <translation>%1: %2 (%3 points)</translation>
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
</context>
<context>
    <name>tscsim::TFitPanel</name>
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
        <source>背景(&amp;G):</source>
        <translation>Back&amp;ground:</translation>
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
        <source>フィット中… %1 s</source>
        <translation>Fitting… %1 s</translation>
    </message>
    <message>
        <source>曲線ごとの昇温速度「%1」は数ではありません</source>
        <translation>The heating rate per curve &quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>フィット中…</source>
        <translation>Fitting…</translation>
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
    <name>tscsim::TListingFileDialog</name>
    <message>
        <source>テキストファイル(*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>全てのファイル(*.*)</source>
        <translation>All files (*.*)</translation>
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
    <name>tscsim::TModelPanel</name>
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
        <source>スケール [a.u.·s]</source>
        <translation>Scale [a.u.·s]</translation>
    </message>
    <message>
        <source>誤差 スケール</source>
        <translation>Error scale</translation>
    </message>
    <message>
        <source>モデル</source>
        <translation>Model</translation>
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
        <source>A（熱刺激電流）</source>
        <translation>A (thermally stimulated current)</translation>
    </message>
    <message>
        <source>任意単位 a.u.（グロー曲線）</source>
        <translation>Arbitrary units a.u. (glow curve)</translation>
    </message>
    <message>
        <source>電極面積 [mm²](&amp;M):</source>
        <translation>Electrode area [mm²] (&amp;M):</translation>
    </message>
    <message>
        <source>縦軸の単位(&amp;Y):</source>
        <translation>&amp;Y axis units:</translation>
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
        <source>（T₀ = %1 K）</source>
        <translation> (T₀ = %1 K)</translation>
    </message>
    <message>
        <source>+ %1 %2/K · (T − T₀)</source>
        <translation>+ %1 %2/K · (T − T₀)</translation>
    </message>
    <message>
        <source>· exp(%1 /K · (T − T₀))</source>
        <translation>· exp(%1 /K · (T − T₀))</translation>
    </message>
    <message>
        <source>背景 [a.u.](&amp;B):</source>
        <translation>&amp;Background [a.u.]:</translation>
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
        <source>昇温速度</source>
        <translation>Heating rate</translation>
    </message>
    <message>
        <source>電極面積</source>
        <translation>Electrode area</translation>
    </message>
    <message>
        <source>昇温開始温度</source>
        <translation>Start temperature</translation>
    </message>
    <message>
        <source>背景電流</source>
        <translation>Background current</translation>
    </message>
    <message>
        <source>昇温速度と電極面積は正の数でなければなりません</source>
        <translation>The heating rate and the electrode area must be positive numbers</translation>
    </message>
    <message>
        <source>昇温記録のファイルを選んでください</source>
        <translation>Choose the heating record file</translation>
    </message>
</context>
<context>
    <name>tscsim::TRangeAnalysesPanel</name>
    <message>
        <source>解析</source>
        <translation>Analysis</translation>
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
    <name>tscsim::TResidualPlot</name>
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
        <source>残差 [ a.u. ]</source>
        <translation>Residual [ a.u. ]</translation>
    </message>
</context>
<context>
    <name>tscsim::TResultPanel</name>
    <message>
        <source>フィットの結果</source>
        <translation>Fit result</translation>
    </message>
    <message>
        <source>χ² = %1   χ²/ν = %2   FOM = %3 %   点 %4</source>
        <translation>χ² = %1   χ²/ν = %2   FOM = %3 %   points %4</translation>
    </message>
    <message>
        <source>χ² = %1 a.u.²   χ²/ν = %2 a.u.²   FOM = %3 %   点 %4</source>
        <translation>χ² = %1 a.u.²   χ²/ν = %2 a.u.²   FOM = %3 %   points %4</translation>
    </message>
    <message>
        <source>χ² = %1 A²   χ²/ν = %2 A²   FOM = %3 %   点 %4</source>
        <translation>χ² = %1 A²   χ²/ν = %2 A²   FOM = %3 %   points %4</translation>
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
        <source>準位 %1: Tm = %2 K   Im = %3 %4</source>
        <translation>Level %1: Tm = %2 K   Im = %3 %4</translation>
    </message>
    <message>
        <source>曲線 %1: %2</source>
        <translation>curve %1: %2</translation>
    </message>
    <message>
        <source>準位 %1 のスケール [a.u.·s]  </source>
        <translation>Level %1 scale [a.u.·s]  </translation>
    </message>
    <message>
        <source>準位 %1 の Nt [cm⁻²]  </source>
        <translation>Level %1 Nt [cm⁻²]  </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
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
        <source>傾き %1 %2/K</source>
        <translation>slope %1 %2/K</translation>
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
        <source>スケール [a.u. s]</source>
        <translation>Scale [a.u. s]</translation>
    </message>
    <message>
        <source>準位	反応次数	E [eV]	誤差 E [eV]	ν [Hz]	誤差 ν [Hz]	%1	誤差 %1	b / α / σ [eV]	誤差 b / α / σ	Tm [K]	Im [%2]</source>
        <translation>Level	Kinetics	E [eV]	Error E [eV]	ν [Hz]	Error ν [Hz]	%1	Error %1	b / α / σ [eV]	Error b / α / σ	Tm [K]	Im [%2]</translation>
    </message>
    <message>
        <source>準位 %1 曲線 %2	%3	%4	%5</source>
        <translation>Level %1 curve %2	%3	%4	%5</translation>
    </message>
    <message>
        <source>傾き [%1/K]</source>
        <translation>slope [%1/K]</translation>
    </message>
    <message>
        <source>率 [1/K]</source>
        <translation>rate [1/K]</translation>
    </message>
    <message>
        <source>背景 %1 曲線 %2	%3	%4	%5</source>
        <translation>Background %1 curve %2	%3	%4	%5</translation>
    </message>
</context>
<context>
    <name>tscsim::TWindowWidgets</name>
    <message>
        <source>%1「%2」は数ではありません</source>
        <translation>%1 &quot;%2&quot; is not a number</translation>
    </message>
</context>
<context>
    <name>tscsim::VersionBox</name>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>TSC法による熱刺激放出電流特性&#x3000;Ver.1.0</source>
        <translation>Thermally stimulated currents by the TSC method  Ver.1.0</translation>
    </message>
    <message>
        <source> 製作者&#x3000; tscsim プロジェクト&#x3000;開発チーム</source>
        <translation> Made by  tscsim project, development team</translation>
    </message>
    <message>
        <source>&#x3000;&#x3000;&#x3000;       tscsim 開発室</source>
        <translation>             tscsim development room</translation>
    </message>
    <message>
        <source> &#x3000;&#x3000;                    tscsim  開発チーム 一同</source>
        <translation>                          all of the tscsim development team</translation>
    </message>
    <message>
        <source> 製作日&#x3000; 2001.5.14</source>
        <translation> Made on  2001.5.14</translation>
    </message>
</context>
</TS>
